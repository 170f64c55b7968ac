// A modal sheet of pages with OK and Cancel, as a settings command shows it.
// Each opening starts afresh: a page is initialised the first time it is
// shown in that opening, leaving a page runs its leave before the switch
// (a refusing page stays shown), OK runs the active page's leave and then the
// OK of every page initialised in this opening, in page order, and Cancel
// (Esc included) runs their OnCancel. Ctrl+Tab / Ctrl+Shift+Tab and
// Ctrl+PgDn / Ctrl+PgUp switch pages; Enter is OK. The OK button is control 1,
// Cancel control 2; pages enable OK through CUieSheetPage::EnableSheetOk.
#pragma once

#include <QDialog>

#include <vector>

class CUieSheetPage;
class QPushButton;
class QTabWidget;

class CUiePropertySheet : public QDialog {
    Q_OBJECT
public:
    // `titleId` names the language-pack string of the caption.
    explicit CUiePropertySheet(unsigned titleId, QWidget* parent = nullptr);

    // Adds `page` as the last tab; the sheet takes it as a child.
    void AddPage(CUieSheetPage* page);

    // Shows the sheet modally on page 0. Returns QDialog::Accepted after OK.
    int DoModal();

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CUieSheetPage* Page(int index) const;
    int ActiveIndex() const { return m_active; }
    // Shows page `index` as a tab click does; false when the active page
    // refused to be left.
    bool SetActivePage(int index);
    // Whether page `index` was initialised in the current opening.
    bool IsPageInitialised(int index) const;

    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;
    void reject() override;

private:
    void OnTabChanged(int index);
    void ShowPage(int index);
    void Step(int by);

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<CUieSheetPage*> m_pages;
    std::vector<bool> m_initialised;
    int m_active = -1;
    bool m_reverting = false;
};

// A tab page of one text and one button that posts a command to the
// program's active window. Embedded in a page, it never closes: Escape hands
// the focus back to its parent.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class D10151;
}

// Gives the focus back to what holds the page: the tabs of the tab widget it
// sits in, else its parent.
void FocusPageHolder(QWidget* page);

class COkCancelPage : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10151;

    COkCancelPage(unsigned captionId, unsigned textId, QWidget* parent = nullptr);
    explicit COkCancelPage(QWidget* parent = nullptr) : COkCancelPage(0, 0, parent) {}
    ~COkCancelPage() override;

    void SetCommandId(int id) { m_nCommandId = id; }
    int GetCommandId() const { return m_nCommandId; }
    unsigned GetCaptionId() const { return m_nCaptionId; }
    // A text, or a string id (any value up to 0xFFFF).
    void SetText(const QString& text);
    void SetText(unsigned id);
    void ClearText();
    // The page holds no data that could fail to validate.
    bool UpdateData(bool /*save*/) { return true; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnButton();

    std::unique_ptr<Ui::D10151> m_ui;
    unsigned m_nTextId = 0;
    QString m_strText;
    unsigned m_nCaptionId = 0;
    int m_nCommandId = 0;
    bool m_bInitialised = false;
};

// The base of a property list page of a tabbed sheet (template 10241, no
// caption of its own): it holds the page's memo, a free text the user edits
// in edit 11427, and knows whether the page has been filled once. A derived
// page fills the controls in Refresh, which runs when the page is first
// shown and every time its tab becomes active, and takes the user's changes
// in OnMemoChange and OnModelChange (combo box 2165).
#pragma once

#include "ScalablePage.h"

#include <QString>

#include <memory>

namespace Ui {
class D10241;
}

class CUiePropertyListPage : public CUieScalablePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10241;
    // The memo takes at most this many characters, and never more UTF-8
    // bytes than the set's comment field holds (1,003 and its end byte):
    // fewer than 500 Chinese characters fit there.
    static constexpr int kMemoMaxChars = 500;
    static constexpr int kMemoMaxBytes = 1003;

    explicit CUiePropertyListPage(QWidget* parent = nullptr);
    ~CUiePropertyListPage() override;

    // Fills the page; the base does nothing. Returns 0.
    virtual int Refresh() { return 0; }
    // The tab of the page became the active one: first the page's first
    // fill, then a refresh every time.
    void OnSetActive() override;

    const QString& GetMemo() const { return m_strMemo; }
    bool IsInitialised() const { return m_bInitialised != 0; }

protected:
    // Moves the memo between the member and edit 11427 (true: from the
    // control).
    void UpdateData(bool saveAndValidate);
    // The first fill: Refresh, then the page counts as initialised.
    virtual void OnInitDialog();
    virtual void OnMemoChange() {}
    virtual void OnModelChange() {}

    // The template's control `id` (c<id>), or null.
    template <class Widget> Widget* Control(int id) const {
        return qobject_cast<Widget*>(scalable::FindControl(this, id));
    }

    QString m_strMemo;
    int m_bInitialised = 0;

private:
    // Keeps of a typed or pasted text only what fits the memo's limits.
    void LimitMemo();

    std::unique_ptr<Ui::D10241> m_ui;
    bool m_bDialogInitialised = false;
    bool m_bLimiting = false;
    QString m_shownMemo; // the memo's text after its last change
};

// Which script variables the page's clear command clears (template 599):
// all D registers, D100-D127, D0-D99, all M bits, M96-M127, M0-M95. An "all"
// box greys its two ranges, which keep their marks. OK stores the six boxes
// in the page; Cancel leaves the page's choice as it was.
#pragma once

#include <QDialog>

#include <memory>

class CScriptEditDlg;
class QCheckBox;

namespace Ui {
class D599;
}

class CScriptVarClearDlg : public QDialog {
    Q_OBJECT
public:
    explicit CScriptVarClearDlg(CScriptEditDlg& page);
    ~CScriptVarClearDlg() override;

    void accept() override;

private:
    void UpdateRanges();
    QCheckBox* Box(int index) const;

    CScriptEditDlg& m_page;
    std::unique_ptr<Ui::D599> m_ui;
};

// Which script variables the page's clear command clears (template 599):
// all D registers, D100-D127, D0-D99, all M bits, M96-M127, M0-M95. An "all"
// box greys its two ranges, which keep their marks. OK stores the six boxes
// in the choice it was given; Cancel leaves the choice as it was.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;

// The six clear choices: all D, D100-D127, D0-D99, all M, M96-M127, M0-M95.
inline constexpr int kScriptClearOptionCount = 6;
using ScriptClearOptions = std::array<bool, kScriptClearOptionCount>;

namespace Ui {
class D599;
}

class CScriptVarClearDlg : public QDialog {
    Q_OBJECT
public:
    CScriptVarClearDlg(ScriptClearOptions& options, QWidget* parent);
    ~CScriptVarClearDlg() override;

    void accept() override;

private:
    void UpdateRanges();
    QCheckBox* Box(int index) const;

    ScriptClearOptions& m_options;
    std::unique_ptr<Ui::D599> m_ui;
};

// The download options (template 583): source text or bytecode, the end flag
// (offered only for source text), flash or not, clearing the variables and
// writing the initial variables first. It shows the options it was given and
// OK stores them there; Cancel leaves them as they were.
#pragma once

#include "ScriptRecord.h"

#include <QDialog>

#include <array>
#include <memory>

// The download's options, indexed by EScriptOption.
using ScriptDownloadOptions = std::array<bool, kScriptOptionCount>;

namespace Ui {
class D583;
}

class CScriptDownloadDlg : public QDialog {
    Q_OBJECT
public:
    CScriptDownloadDlg(ScriptDownloadOptions& options, QWidget* parent);
    ~CScriptDownloadDlg() override;

    void accept() override;

private:
    void UpdateEndFlagState();

    ScriptDownloadOptions& m_options;
    std::unique_ptr<Ui::D583> m_ui;
};

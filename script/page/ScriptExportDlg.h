// The export options (template 601): compiled bytecode or source text, and
// the end flag, offered only for source text and always starting unchecked.
// OK stores both in the options it was given; Cancel leaves them as they were.
#pragma once

#include <QDialog>

#include <memory>

// The export's choice: compiled bytecode or source text, and the end flag.
struct SScriptExportOptions {
    bool bytecode = true;
    bool endFlag = false;
};

namespace Ui {
class D601;
}

class CScriptExportDlg : public QDialog {
    Q_OBJECT
public:
    CScriptExportDlg(SScriptExportOptions& options, QWidget* parent);
    ~CScriptExportDlg() override;

    void accept() override;

private:
    void UpdateEndFlagState();

    SScriptExportOptions& m_options;
    std::unique_ptr<Ui::D601> m_ui;
};

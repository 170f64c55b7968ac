// The download options (template 583): source text or bytecode, the end flag
// (offered only for source text), flash or not, clearing the variables and
// writing the initial variables first. It shows and stores the page's options.
#pragma once

#include <QDialog>

#include <memory>

class CScriptEditDlg;

namespace Ui {
class D583;
}

class CScriptDownloadDlg : public QDialog {
    Q_OBJECT
public:
    explicit CScriptDownloadDlg(CScriptEditDlg& page);
    ~CScriptDownloadDlg() override;

    void accept() override;

private:
    void UpdateEndFlagState();

    CScriptEditDlg& m_page;
    std::unique_ptr<Ui::D583> m_ui;
};

// The export options (template 601): compiled bytecode or source text, and
// the end flag, offered only for source text and always starting unchecked.
// OK stores both in the page; they are not kept in the document.
#pragma once

#include <QDialog>

#include <memory>

class CScriptEditDlg;

namespace Ui {
class D601;
}

class CScriptExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CScriptExportDlg(CScriptEditDlg& page);
    ~CScriptExportDlg() override;

    void accept() override;

private:
    void UpdateEndFlagState();

    CScriptEditDlg& m_page;
    std::unique_ptr<Ui::D601> m_ui;
};

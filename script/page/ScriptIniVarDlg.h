// The initial-variable window (template 30733): the script document's
// initial-variable table edited in place, row by row, with Read and Write of
// the listed values against the drive. Every change goes straight into the
// document; there is no OK step. It shows table rows 0-99; rows 100-199 keep
// what the document holds and take part in Read and Write all the same.
#pragma once

#include "ScriptVarList.h"
#include "ScriptVarOps.h"

#include <QDialog>

#include <array>
#include <memory>

class CScriptDialogHost;
class QMenu;
struct SScriptInitVarTable;

namespace Ui {
class D30733;
}

class CScriptIniVarDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 30733;
    static constexpr int kShownRows = 100;
    static constexpr int kRead = 3005;
    static constexpr int kWrite = 3006;

    CScriptIniVarDlg(CScriptDialogHost& page, SScriptInitVarTable& table);
    ~CScriptIniVarDlg() override;

    CScriptVarList& List() const;
    QMenu* ContextMenu() const { return m_menu; }

    // The D register request of a Read: each register of a row in use once,
    // in register order, -1 filling the rest.
    static std::array<int, scriptdrive::kScriptDRegisters> DRequestList(const SScriptInitVarTable& table,
                                                                        bool& wantM, bool& wantD);

    // Shows table rows 0-99 anew, as after another file was loaded into the
    // document.
    void ShowTable();

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowRow(int row, bool longHex = false);
    void ShowValue(int row, bool longHex = false);
    void OnCommit(const CScriptVarList::SCommit& commit);
    void CommitType(int row, int typeIndex);
    void CommitAddress(int row, const QString& text);
    void CommitValue(int row, const QString& text);
    void CommitComment(int row, const QString& text);
    // Sets the slot from the cells: its own index when the row holds a valid
    // variable, else -1.
    bool UpdateSlot(int row);
    void ClearRows(const std::vector<int>& rows);
    void ClearAll();
    void OnRead();
    void OnWrite();
    void Layout();

    CScriptDialogHost& m_page;
    SScriptInitVarTable& m_table;
    scriptdrive::SScriptVarImage m_image;
    std::unique_ptr<Ui::D30733> m_ui;
    QMenu* m_menu = nullptr;
    bool m_initialised = false;
};

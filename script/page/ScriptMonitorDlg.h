// The variable monitor (template 589): a modeless window listing up to 50
// script variables of the document's monitor table, edited in place, and
// their values in the drive while the page is online and watching. The page's
// poll takes a snapshot of the watched entries when it starts and hands the
// values back on the GUI thread; they are applied only to entries that still
// hold the variable they held then, so an entry the user edited meanwhile
// keeps the user's change. A double-click on a value opens the write dialog.
#pragma once

#include "ScriptMonitorPoll.h"
#include "ScriptVarOps.h"

#include <QDialog>

#include <memory>
#include <vector>

class CScriptDialogHost;
class CScriptVarList;
class QMenu;

namespace Ui {
class D589;
}

class CScriptMonitorDlg : public QDialog, public IScriptPollMonitor {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 589;
    static constexpr int kOpenCommand = 3092;
    static constexpr int kMonitoringButton = 2965;

    explicit CScriptMonitorDlg(CScriptDialogHost& page);
    ~CScriptMonitorDlg() override;

    // Called by the page on the GUI thread.
    bool IsWatching() const override;
    std::vector<SMonitorWatch> WatchedEntries() const override;
    void ShowMonitorValues(const std::vector<SMonitorValue>& values) override;
    void ShowMonitoringOff() override;
    // Shows the document's monitor table anew, as after another file was
    // loaded into the document: its rows, and no values until the next poll.
    void ShowDocumentTable();

    CScriptVarList& List() const { return *m_list; }
    const scriptdrive::SScriptVarImage& Image() const { return m_image; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SScriptMonitorTable& Table() const;
    SScriptVarNameTable& Names() const;
    QString NameOf(int row) const;
    // Whether the address cell names a variable of type `code`.
    bool HoldsValidCell(int row, int code) const;
    void TakeVariable(int row);
    void OnMonitoring();
    void FillRow(int row);
    void ShowValues();
    void EmptyRows(const std::vector<int>& rows);
    void OnClearAll();
    void OpenWriteDialog(int row);
    void CommitType(int row, int code);
    void CommitAddress(int row, const QString& text);
    void CommitComment(int row, const QString& text);
    void EndWatching();
    void Layout();

    CScriptDialogHost& m_page;
    std::unique_ptr<Ui::D589> m_ui;
    CScriptVarList* m_list = nullptr;
    QMenu* m_contextMenu = nullptr;
    scriptdrive::SScriptVarImage m_image{};
    bool m_started = false;
};

// What the script page's dialogs (initial variables, monitor, monitor data
// write) ask of the page that opens them: the drive's station and its script
// mode, the record whose tables they edit, the online and monitor states
// they switch, and the document's modified mark. The dialogs know the page
// only through this.
#pragma once

struct SScriptRecord;
class QWidget;

class CScriptDialogHost {
public:
    // The page as the dialogs' parent window.
    virtual QWidget* DialogParent() = 0;
    // The drive's station: the low byte of the connection's station number.
    virtual int ScriptStation() const = 0;
    // With the station open: whether the script mode is on; asks to switch
    // it on otherwise (the command then ends, the person repeats it).
    virtual bool EnsureScriptMode(int station) = 0;
    virtual void SetDocModified(bool modified) = 0;
    virtual bool IsOnline() const = 0;
    virtual void SetOnline(bool online) = 0;
    // The record whose monitor and variable tables the dialogs edit.
    virtual SScriptRecord* MonitorRecord() = 0;
    virtual bool IsMonitorOpen() const = 0;
    virtual bool IsMonitorWatching() const = 0;
    virtual void SetMonitorWatching(bool watching) = 0;
    // Closing the monitor window ends the watching with it.
    virtual void SetMonitorClosed() = 0;
    virtual void SetInitVarOpen(bool open) = 0;

protected:
    ~CScriptDialogHost() = default;
};

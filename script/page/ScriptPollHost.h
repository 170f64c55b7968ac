// What the script page's online poll asks of the page: the station it polls,
// whether a transfer holds the line, and the output pane for the text the
// drive printed and the lines the poll writes. The poll knows the page only
// through this.
#pragma once

class QByteArray;
class QString;

class CScriptPollHost {
public:
    // The drive's station: the low byte of the connection's station number.
    virtual int ScriptStation() const = 0;
    // A download or upload runs; the poll waits meanwhile.
    virtual bool IsTransferBusy() const = 0;
    // Text the drive printed (code page 936), as it comes.
    virtual void AppendDriveText(const QByteArray& cp936) = 0;
    virtual void AppendMessageLine(unsigned id) = 0;
    // A line that may name a script line, which the editor then selects.
    virtual void AppendResultLine(const QString& text) = 0;

protected:
    ~CScriptPollHost() = default;
};

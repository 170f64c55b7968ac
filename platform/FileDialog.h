// The one way the program asks for a file name. Tests install an answerer
// that receives each request instead of the user, so no test waits on a
// modal dialog.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

struct FileDialogRequest {
    enum Kind { Open, Save } kind = Open;
    QString caption;
    QString folder;        // initial folder; empty for the current one
    QString fileName;      // proposed name
    QString filter;        // "Name|*.ext|Other|*.a;*.b||" as the language pack holds it
    QString defaultSuffix; // added to a typed name without extension, e.g. "FPD"
};

// Returns the chosen full path, or an empty text when the user cancelled.
using FileDialogAnswerer = std::function<QString(const FileDialogRequest&)>;
FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer);

// Shows the dialog (a Save dialog asks before it overwrites a file) and
// returns the chosen path, empty when cancelled.
QString showFileDialog(QWidget* owner, const FileDialogRequest& request);

// "Name|*.ext|Other|*.a;*.b||" in Qt's form "Name (*.ext);;Other (*.a *.b)".
QString qtFileFilter(const QString& pipeFilter);

} // namespace platform

// The one way the program asks for a file name. Tests install an answerer
// that receives each request instead of the user, so no test waits on a
// modal dialog.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace platform {

struct FileDialogRequest {
    enum Kind { Open, Save } kind = Open;
    QString caption;
    QString folder;        // initial folder; empty for the current one
    QString fileName;      // proposed name
    QString filter;        // "Name|*.ext|Other|*.a;*.b||" as the language pack holds it
    QString defaultSuffix; // added to a typed name without extension, e.g. "FPD"
    // An Open dialog that may name a file that does not exist yet; the person
    // is asked before such a name is taken, and "No" returns to the dialog.
    bool createPrompt = false;
    // When set, the name follows the file type the person picks (see
    // installTypeChangeHook).
    std::function<QString(const QString& typedName, const QString& typeText)> nameForType;
};

// Returns the chosen full path, or an empty text when the user cancelled.
using FileDialogAnswerer = std::function<QString(const FileDialogRequest&)>;
FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer);

// Shows the dialog (a Save dialog asks before it overwrites a file) and
// returns the chosen path, empty when cancelled. The create prompt is a
// message box, asked after the dialog or the answerer chose a missing file;
// "No" asks the dialog or the answerer again.
QString showFileDialog(QWidget* owner, const FileDialogRequest& request);

// Makes `dialog` Qt's own (non-native) dialog and, whenever the person picks
// another file type, puts nameForType(name as the person left it, the type's
// text such as "CSV files (*.CSV)") into its name box.
void installTypeChangeHook(
    QFileDialog& dialog,
    std::function<QString(const QString& typedName, const QString& typeText)> nameForType);

// "Name|*.ext|Other|*.a;*.b||" in Qt's form "Name (*.ext);;Other (*.a *.b)".
QString qtFileFilter(const QString& pipeFilter);

} // namespace platform

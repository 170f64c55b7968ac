// A file dialog whose typed file name follows the file type the person
// picks: with "CSV files (*.CSV)" chosen, "report.txt" becomes "report.CSV".
// It is always Qt's own dialog, whose type box and name box the program can
// reach.
#pragma once

#include <QFileDialog>
#include <QString>

// The name the dialog shows after the type `typeText` is chosen. The new
// extension runs from the type's first '*' to the first ';', blank or ')';
// a type without '*', or whose extension is empty or holds a wildcard
// ("All files (*.*)"), changes nothing. An empty name becomes "*" + the
// extension, a name with a '.' keeps what stands before its first '.', any
// other name gets the extension appended.
QString FileNameForType(const QString& name, const QString& typeText);

class CCustomFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `filter` in the language pack's form "Name|*.ext|Other|*.*||";
    // `defaultExt` without its point ("CSV").
    explicit CCustomFileDialog(bool openFileDialog, const QString& defaultExt = {},
                               const QString& fileName = {}, QFileDialog::Options options = {},
                               const QString& filter = {}, QWidget* parent = nullptr);

    int DoModal() { return exec(); }
    // The chosen path; empty before the dialog was accepted.
    QString GetPathName() const;
};

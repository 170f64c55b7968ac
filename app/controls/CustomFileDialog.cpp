/*
 * Sets up Qt's own file dialog for opening or saving, and rewrites the name in it when another
 * file type is chosen. The constructor does all the setup and hands FileNameForType to the
 * type-change hook; that function works on the two texts alone and keeps no state. Once the dialog
 * has been accepted, GetPathName gives the path.
 */
#include "CustomFileDialog.h"

#include "FileDialog.h"

#include <algorithm>

namespace {
const QString kWildcards = QStringLiteral("*?");
const QString kExtensionEnds = QStringLiteral("; )");
} // namespace

QString FileNameForType(const QString& name, const QString& typeText) {
    const qsizetype star = typeText.indexOf(QLatin1Char('*'));
    if (star < 0)
        return name;
    qsizetype end = star + 1;
    while (end < typeText.size() && !kExtensionEnds.contains(typeText[end]))
        ++end;
    // The slice starts after the '*' and so keeps the point: "Text (*.txt;*.log)" gives ".txt",
    // and "report.tar.gz" then becomes "report.txt".
    const QString extension = typeText.mid(star + 1, end - star - 1);
    if (extension.isEmpty() ||
        std::any_of(extension.begin(), extension.end(), [](QChar c) { return kWildcards.contains(c); }))
        return name;
    if (name.isEmpty())
        return QLatin1Char('*') + extension;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + extension;
}

CCustomFileDialog::CCustomFileDialog(bool openFileDialog, const QString& defaultExt, const QString& fileName,
                                     QFileDialog::Options options, const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
    setOptions(options | QFileDialog::DontUseNativeDialog);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(openFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filter.isEmpty())
        setNameFilter(platform::qtFileFilter(filter));
    if (!defaultExt.isEmpty())
        setDefaultSuffix(defaultExt);
    if (!fileName.isEmpty())
        selectFile(fileName);
    platform::installTypeChangeHook(*this, FileNameForType);
}

QString CCustomFileDialog::GetPathName() const {
    // selectedFiles can hold a path while the dialog is still open or after a cancel, so the
    // result is tested as well.
    if (result() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().constFirst();
}

#include "FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
FileDialogAnswerer g_answerer;
} // namespace

FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    std::swap(g_answerer, answerer);
    return answerer;
}

QString qtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (name.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name that already shows its patterns keeps them once.
        filters << (name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

QString showFileDialog(QWidget* owner, const FileDialogRequest& request) {
    FileDialogAnswerer answerer;
    {
        std::lock_guard lock(g_mutex);
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(request);

    QFileDialog dialog(owner, request.caption, request.folder, qtFileFilter(request.filter));
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                               : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform

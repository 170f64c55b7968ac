/*
 * Asks for a file name, through an installed answerer or else a Qt dialog built from the request.
 * showFileDialog drives the rest: it takes the answer, asks about a missing file when the request
 * wants that, and starts again if the person declines. The filter text is converted from its pipe
 * form on the way into the dialog.
 */
#include "FileDialog.h"

#include "LanguagePack.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <memory>
#include <mutex>

namespace platform {
namespace {
constexpr unsigned kAppTitleId = 57344;
// Guards g_answerer, which is the only state the calls share.
std::mutex g_mutex;
FileDialogAnswerer g_answerer;
} // namespace

FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    // After the swap the parameter holds the previous answerer, which the caller can put back
    // later. Installing an empty one brings the real dialog back.
    std::swap(g_answerer, answerer);
    return answerer;
}

QString qtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes name and pattern in pairs: "Text|*.a;*.b||" splits into "Text", "*.a;*.b" and two
    // empty parts, giving "Text (*.a *.b)". A last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        // The closing "||" leaves such an empty pair.
        if (name.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name that already shows its patterns keeps them once.
        filters << (name.contains(QLatin1Char('(')) ? name : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

void installTypeChangeHook(
    QFileDialog& dialog,
    std::function<QString(const QString& typedName, const QString& typeText)> nameForType) {
    // The boxes looked up next are child widgets of Qt's own dialog, so this option has to come
    // first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* typeBox = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // Without both boxes the dialog still works, but the name does not follow the type.
    if (!nameBox || !typeBox || !nameForType)
        return;
    // A Save dialog rewrites the name's extension itself before it reports
    // the new type, so the name is taken when the type box changes, first.
    auto typed = std::make_shared<QString>();
    QObject::connect(typeBox, &QComboBox::currentIndexChanged, &dialog,
                     [typed, nameBox] { *typed = nameBox->text(); });
    // An empty result from nameForType leaves the name box as it is.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [typed, &dialog, nameForType = std::move(nameForType)](const QString& typeText) {
                         const QString name = nameForType(*typed, typeText);
                         if (!name.isEmpty())
                             dialog.selectFile(name);
                     });
}

namespace {

QString runDialog(QWidget* owner, const FileDialogRequest& request) {
    QFileDialog dialog(owner, request.caption, request.folder, qtFileFilter(request.filter));
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    // ExistingFile would refuse a name that is not there yet, which saving and the create prompt
    // both need to accept.
    dialog.setFileMode(request.kind == FileDialogRequest::Save || request.createPrompt
                           ? QFileDialog::AnyFile
                           : QFileDialog::ExistingFile);
    if (request.nameForType)
        installTypeChangeHook(dialog, request.nameForType);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The question before a file that does not exist is taken.
bool confirmCreate(QWidget* owner, const QString& path) {
    MessageBoxRequest box;
    box.text =
        langText("%1\nThis file does not exist.\nCreate the file?", "%1\n该文件不存在。\n要创建该文件吗？")
            .arg(path);
    box.caption = resString(kAppTitleId);
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::Yes;
    // Any answer but Yes counts as No.
    return showMessageBox(owner, box) == QMessageBox::Yes;
}

} // namespace

QString showFileDialog(QWidget* owner, const FileDialogRequest& request) {
    FileDialogAnswerer answerer;
    {
        // The answerer is copied under the lock but called without it, so it may itself install
        // another, and an open dialog blocks no other caller.
        std::lock_guard lock(g_mutex);
        answerer = g_answerer;
    }
    // A copy, because each further round changes the folder and name.
    FileDialogRequest current = request;
    for (;;) {
        // The tests below run in order: a cancel ends the loop at once, and the question appears
        // only for a missing file with createPrompt set.
        const QString chosen = answerer ? answerer(current) : runDialog(owner, current);
        if (chosen.isEmpty() || !current.createPrompt || QFileInfo::exists(chosen) ||
            confirmCreate(owner, chosen))
            return chosen;
        // Back to the dialog, where the person left it.
        current.folder = QFileInfo(chosen).absolutePath();
        // After No to "/d/new.FPD", the next round starts in "/d" with "new.FPD" proposed.
        current.fileName = QFileInfo(chosen).fileName();
    }
}

} // namespace platform

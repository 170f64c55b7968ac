// Save, Save As and the question before a close, one flow for every kind.
// Nothing of the document changes before a save has succeeded: the name the
// dialog proposes goes into the dialog, never into the document, so a Save
// As that is cancelled or fails has nothing to undo.
#include "Document.h"

#include "DocTemplate.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageBox.h"
#include "TitleMarker.h"

#include <QApplication>
#include <QFileInfo>

namespace {
constexpr unsigned kAskToSaveId = 61699; // "Save changes to %1?"
constexpr unsigned kAppTitleId = 57344;
constexpr unsigned kUntitledId = 61443;
constexpr unsigned kAllFilesFilterId = 14946;
constexpr unsigned kCsvQuestionId = 14941;
constexpr unsigned kCsvCaptionId = 14940;
// The longest name the dialog is given.
constexpr int kMaxProposedName = 259;

// The window in front owns the dialogs, so that they stay over the program.
QWidget* DialogOwner() {
    return QApplication::activeWindow();
}
} // namespace

QString CUieDocument::UpToFirstBlank(const QString& text) {
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString CUieDocument::ProposedSaveName() const {
    return platform::WithoutTitleMarker(m_title).left(kMaxProposedName);
}

QString CUieDocument::CloseName() const {
    if (!m_path.isEmpty())
        return QFileInfo(m_path).fileName();
    return UpToFirstBlank(m_title);
}

QString CUieDocument::PromptSaveAsFileName(const QString& proposedName) const {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    if (const CUieDocTemplate* docTemplate = GetDocTemplate()) {
        const QString extension = docTemplate->GetKind().extension;
        // File names are case-sensitive here: the kind's extension in both cases.
        request.filter = docTemplate->GetDocString(CUieDocTemplate::filterName) + QStringLiteral("|*") +
                         extension + QStringLiteral(";*") + extension.toLower();
        const CUieDocKind& kind = docTemplate->GetKind();
        if (!kind.exportExtension.isEmpty() && kind.exportFilterId != 0)
            request.filter += QLatin1Char('|') +
                              platform::resString(kind.exportFilterId).section(QLatin1Char('|'), 0, 0) +
                              QStringLiteral("|*") + kind.exportExtension + QStringLiteral(";*") +
                              kind.exportExtension.toLower();
        request.filter += platform::resString(kAllFilesFilterId);
        request.defaultSuffix = QString(extension).remove(QLatin1Char('.'));
    }
    request.folder = SaveFolder();
    request.fileName = proposedName.left(kMaxProposedName);
    const QString chosen = platform::showFileDialog(DialogOwner(), request);
    if (chosen.isEmpty())
        return {};
    // A CSV file keeps less than the kind's own file: the person confirms.
    if (QFileInfo(chosen).suffix().compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0) {
        platform::MessageBoxRequest question;
        question.text = platform::resString(kCsvQuestionId);
        question.caption = platform::resString(kCsvCaptionId);
        question.icon = QMessageBox::Information;
        question.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        if (platform::showMessageBox(DialogOwner(), question) != QMessageBox::Ok)
            return {};
    }
    return chosen;
}

bool CUieDocument::DoSave(const QString& path, bool replace) {
    if (path.isEmpty())
        return SaveDocumentAs();
    if (!OnSaveDocument(path))
        return false;
    // An export is another kind of file: the document keeps its own name and
    // state, and the export stays off the recent-file list.
    if (const CUieDocTemplate* docTemplate = GetDocTemplate();
        docTemplate != nullptr && !docTemplate->GetKind().exportExtension.isEmpty() &&
        QFileInfo(path).suffix().compare(docTemplate->GetKind().exportExtension.mid(1),
                                         Qt::CaseInsensitive) == 0)
        return true;
    if (replace || m_path.isEmpty())
        SetPathName(path, true);
    SetModifiedFlag(false);
    return true;
}

bool CUieDocument::SaveDocument() {
    if (!CanSave())
        return false;
    PrepareToSave();
    return DoSave(m_path, false);
}

bool CUieDocument::SaveDocumentAs(const QString& proposedName) {
    if (!CanSave())
        return false;
    PrepareToSave();
    QString name = proposedName.isEmpty() ? ProposedSaveName() : proposedName;
    if (name.isEmpty())
        name = platform::resString(kUntitledId);
    const QString path = PromptSaveAsFileName(name);
    return !path.isEmpty() && DoSave(path, true);
}

QString CUieDocument::SaveQuestion(const QString& name) const {
    return platform::resString(kAskToSaveId).replace(QLatin1String("%1"), name);
}

CUieDocument::CloseChoice CUieDocument::AskBeforeClose() {
    QString name = platform::WithoutTitleMarker(m_title);
    if (name.isEmpty())
        name = platform::resString(kUntitledId);
    platform::MessageBoxRequest request;
    request.text = SaveQuestion(name);
    request.caption = platform::resString(kAppTitleId);
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Yes;
    switch (platform::showMessageBox(DialogOwner(), request)) {
    case QMessageBox::Yes:
        return {.close = true, .saveToFile = true};
    case QMessageBox::No:
        return {.close = true};
    default:
        return {};
    }
}

bool CUieDocument::WriteToDriveBeforeClose(bool) {
    return true;
}

bool CUieDocument::SaveModified() {
    PrepareToSave();
    if (!HasUnsavedWork())
        return true;
    const CloseChoice choice = AskBeforeClose();
    if (!choice.close)
        return false;
    if (choice.writeToDrive && !WriteToDriveBeforeClose(choice.saveToFile))
        return false;
    if (!choice.saveToFile)
        return true;
    // A save that does not happen keeps the document open, with its work.
    return SaveAtCloseAsksName() ? SaveDocumentAs(CloseName()) : SaveDocument();
}

// The export command (33033): the compiled script or its source text into a
// ".SEF" file instead of a drive.
#include "ScriptEditDlg.h"

#include "CheckedFormat.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptCompileLimits.h"
#include "ScriptEditDoc.h"
#include "ScriptPageHost.h"
#include "SefFile.h"

namespace {
constexpr unsigned kNotCompiledId = 29047;
constexpr unsigned kNotSentId = 29007;
constexpr unsigned kNotWrittenId = 29048;
constexpr unsigned kExportedId = 29050;
constexpr unsigned kExportedSizeId = 29051; // (file size)
} // namespace

void CScriptEditDlg::OnExport() {
    CScriptExportDlg dialog(m_exportOptions, this);
    if (dialog.exec() == QDialog::Accepted)
        ExportSef();
}

void CScriptEditDlg::ExportSef() {
    const SScriptCompileResult compiled = CompileScript();
    if (compiled.status != 0) {
        ShowMessageText(platform::resString(kNotCompiledId), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    const QByteArray& text = m_document->Record().text;
    const QByteArray data = m_exportOptions.bytecode ? compiled.image : text;
    if (static_cast<uint32_t>(data.size()) >= kScriptSizeLimit) {
        AppendResultLine(FormatCompileSizeMessage(
            m_exportOptions.bytecode ? kBytecodeTooLongId : kTextTooLongId,
            static_cast<uint32_t>(compiled.image.size()), static_cast<uint32_t>(text.size())));
        ShowMessageText(platform::resString(kNotSentId), QMessageBox::Ok, QMessageBox::NoIcon);
        return;
    }
    const QByteArray records = BuildSefRecords(data, m_exportOptions.endFlag, m_exportOptions.bytecode);

    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.fileName = SefDefaultName(m_view.GetDocTitle());
    request.filter = QStringLiteral("SCRIPT EXPORT(*.SEF)|*.SEF|");
    request.defaultSuffix = QStringLiteral("SEF");
    const QString path = platform::showFileDialog(this, request);
    if (path.isEmpty())
        return;
    if (!WriteSefFile(path, records)) {
        ShowMessageText(platform::resString(kNotWrittenId), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    AppendResultLine(platform::checkedFormat(platform::resString(kExportedSizeId),
                                             {platform::FormatArg::integer(records.size())}));
    ShowMessageText(platform::resString(kExportedId), QMessageBox::Ok, QMessageBox::Information);
}

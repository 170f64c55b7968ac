/*
 * Runs one export from options dialog to file: the confirmed options choose between the compiled
 * image and the source text, and the chosen bytes are checked against the size limit, packed into
 * records and written to a path the person picks. A failed compile, an oversized result and a
 * failed write each show a message and end the run, while a cancelled dialog ends it silently.
 */
#include "ScriptExportCommand.h"

#include "CheckedFormat.h"
#include "FileDialog.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptCommandHost.h"
#include "ScriptCompileCommand.h"
#include "ScriptCompileLimits.h"
#include "ScriptEditDoc.h"
#include "SefFile.h"

namespace {
constexpr unsigned kNotCompiledId = 29047;
constexpr unsigned kNotSentId = 29007;
constexpr unsigned kNotWrittenId = 29048;
constexpr unsigned kExportedId = 29050;
constexpr unsigned kExportedSizeId = 29051; // (file size)
} // namespace

CScriptExportCommand::CScriptExportCommand(CScriptCommandHost& host, CScriptCompileCommand& compile)
    : m_host(host), m_compile(compile) {}

void CScriptExportCommand::Run() {
    CScriptExportDlg dialog(m_options, m_host.DialogParent());
    if (dialog.exec() == QDialog::Accepted)
        ExportSef();
}

void CScriptExportCommand::ExportSef() {
    // The compile runs for a source text export too, so a script that does not compile cannot be
    // exported in either form.
    const SScriptCompileResult compiled = m_compile.Compile();
    if (compiled.status != 0) {
        ShowMessageText(platform::resString(kNotCompiledId), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    const QByteArray& text = m_host.ScriptDoc()->Record().text;
    const QByteArray data = m_options.bytecode ? compiled.image : text;
    // A size equal to the limit is already refused. The result line is given both sizes, whichever
    // form was chosen.
    if (static_cast<uint32_t>(data.size()) >= kScriptSizeLimit) {
        m_host.AppendResultLine(FormatCompileSizeMessage(
            m_options.bytecode ? kBytecodeTooLongId : kTextTooLongId,
            static_cast<uint32_t>(compiled.image.size()), static_cast<uint32_t>(text.size())));
        ShowMessageText(platform::resString(kNotSentId), QMessageBox::Ok, QMessageBox::NoIcon);
        return;
    }
    const QByteArray records = BuildSefRecords(data, m_options.endFlag, m_options.bytecode);

    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.fileName = SefDefaultName(m_host.DocTitle());
    request.filter = QStringLiteral("SCRIPT EXPORT(*.SEF)|*.SEF|");
    request.defaultSuffix = QStringLiteral("SEF");
    const QString path = platform::showFileDialog(m_host.DialogParent(), request);
    // An empty path means no file was chosen; nothing has been written yet.
    if (path.isEmpty())
        return;
    if (!WriteSefFile(path, records)) {
        ShowMessageText(platform::resString(kNotWrittenId), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    m_host.AppendResultLine(platform::checkedFormat(platform::resString(kExportedSizeId),
                                                    {platform::FormatArg::integer(records.size())}));
    ShowMessageText(platform::resString(kExportedId), QMessageBox::Ok, QMessageBox::Information);
}

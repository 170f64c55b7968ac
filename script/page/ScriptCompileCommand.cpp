// The page's compile step, which the compile command, the download and the
// export share, and the compile command (3071).
#include "ScriptEditDlg.h"

#include "CheckedFormat.h"
#include "Cp936Codec.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptCompileLimits.h"
#include "ScriptCompiler.h"
#include "ScriptEditDoc.h"
#include "ScriptEditView.h"

namespace {
constexpr unsigned kEmptyTextId = 29029;
constexpr unsigned kCompiledId = 29002; // (bytecode length, text length)
constexpr unsigned kCompileFailedId = 29003;
} // namespace

int CScriptEditDlg::ScriptStation() const {
    return m_view.GetConnectionKNo() & 0xFF;
}

int CScriptEditDlg::CompileScript() {
    // A text that code page 936 cannot hold has been named in the pane.
    if (!m_document || !StoreEditorText())
        return -1;
    const QByteArray& text = m_document->Record().text;
    if (text.isEmpty()) {
        AppendMessageLine(kEmptyTextId);
        return -2;
    }
    const int status = CompileLuaScript(text, g_ScriptImage, g_CompileError);
    if (status != 0) {
        AppendResultLine(platform::DecodeCp936Lenient(QByteArray(g_CompileError.text)));
        return status;
    }
    const auto textLength = static_cast<uint32_t>(text.size());
    const SCompileSizeCheck sizes = CheckCompileSizes(g_ScriptImage.length, textLength);
    if (sizes.messageId != 0)
        AppendResultLine(FormatCompileSizeMessage(sizes.messageId, g_ScriptImage.length, textLength));
    return sizes.result;
}

void CScriptEditDlg::OnCompile() {
    if (CompileScript() != 0) {
        AppendMessageLine(kCompileFailedId);
        ShowMessageText(platform::resString(kCompileFailedId), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    AppendResultLine(platform::checkedFormat(
        platform::resString(kCompiledId), {platform::FormatArg::integer(g_ScriptImage.length),
                                           platform::FormatArg::integer(m_document->Record().text.size())}));
}

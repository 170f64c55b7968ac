/*
 * Compiles the document's text into bytecode and reports through the host. Compile ends at the
 * first step that fails and returns that step's status; Run adds the closing line and, on failure,
 * a warning box.
 */
#include "ScriptCompileCommand.h"

#include "CheckedFormat.h"
#include "Cp936Codec.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ScriptCommandHost.h"
#include "ScriptCompileLimits.h"
#include "ScriptCompiler.h"
#include "ScriptEditDoc.h"
#include "ScriptImage.h"

namespace {
constexpr unsigned kEmptyTextId = 29029;
constexpr unsigned kCompiledId = 29002; // (bytecode length, text length)
constexpr unsigned kCompileFailedId = 29003;
} // namespace

CScriptCompileCommand::CScriptCompileCommand(CScriptCommandHost& host) : m_host(host) {}

// Gives -1 without a document or with text that cannot be stored, -2 for an empty text, else the
// compiler's status or the size check's result. The image is filled only when the status is 0.
SScriptCompileResult CScriptCompileCommand::Compile() {
    CScriptEditDoc* document = m_host.ScriptDoc();
    // A text that code page 936 cannot hold has been named in the pane.
    if (!document || !m_host.CheckTextStorable())
        return {-1, {}};
    const QByteArray& text = document->Record().text;
    if (text.isEmpty()) {
        m_host.AppendMessageLine(kEmptyTextId);
        return {-2, {}};
    }
    // The program's image keeps the last compile for whoever reads it later.
    const int status = CompileLuaScript(text, g_ScriptImage, g_CompileError);
    if (status != 0) {
        m_host.AppendResultLine(platform::DecodeCp936Lenient(QByteArray(g_CompileError.text)));
        return {status, {}};
    }
    // This constructor copies the bytes, so the result keeps its own bytecode when a later compile
    // overwrites the shared image.
    QByteArray image(reinterpret_cast<const char*>(g_ScriptImage.bytes),
                     static_cast<qsizetype>(g_ScriptImage.length));
    const auto textLength = static_cast<uint32_t>(text.size());
    const auto imageLength = static_cast<uint32_t>(image.size());
    const SCompileSizeCheck sizes = CheckCompileSizes(imageLength, textLength);
    // Message and result are tested apart, so a message with a zero result is shown without
    // failing the compile.
    if (sizes.messageId != 0)
        m_host.AppendResultLine(FormatCompileSizeMessage(sizes.messageId, imageLength, textLength));
    if (sizes.result != 0)
        return {sizes.result, {}};
    return {0, std::move(image)};
}

void CScriptCompileCommand::Run() {
    const SScriptCompileResult compiled = Compile();
    if (compiled.status != 0) {
        m_host.AppendMessageLine(kCompileFailedId);
        ShowMessageText(platform::resString(kCompileFailedId), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // Status 0 is returned only after Compile has found a document, so ScriptDoc is used without a
    // test.
    m_host.AppendResultLine(
        platform::checkedFormat(platform::resString(kCompiledId),
                                {platform::FormatArg::integer(compiled.image.size()),
                                 platform::FormatArg::integer(m_host.ScriptDoc()->Record().text.size())}));
}

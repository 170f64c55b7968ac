/*
 * Checks the two compile sizes against one shared limit and picks the message id, which is then
 * formatted with both lengths.
 */
#include "ScriptCompileLimits.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"

SCompileSizeCheck CheckCompileSizes(std::uint32_t bytecodeLength, std::uint32_t textLength) {
    // The limit itself is already too long: 65534 fits, 65535 does not.
    const bool textFits = textLength < kScriptSizeLimit;
    const bool bytecodeFits = bytecodeLength < kScriptSizeLimit;
    if (textFits && bytecodeFits)
        return {0, 0};
    // At least one length is over here, so bytecode that fits leaves the text as the culprit.
    if (bytecodeFits)
        return {kTextTooLongId, 0};
    if (textFits)
        return {kBytecodeTooLongId, 0};
    return {kBothTooLongId, -1};
}

QString FormatCompileSizeMessage(unsigned messageId, std::uint32_t bytecodeLength, std::uint32_t textLength) {
    return platform::checkedFormat(
        platform::resString(messageId),
        {platform::FormatArg::integer(bytecodeLength), platform::FormatArg::integer(textLength)});
}

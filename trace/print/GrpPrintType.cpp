/*
 * Fetches the capture's description once, at construction, and builds the captions from it, so
 * later changes in the library do not reach an existing object.
 */
#include "GrpPrintType.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"

#include <cstring>

QString FormatPrintText(unsigned id, const QString& value) {
    return platform::checkedFormat(platform::resString(id), {platform::FormatArg::text(value)});
}

QString PrintInfoText(const char* field, std::size_t size) {
    // The search stops at the field's size, so a completely filled field without a NUL is taken
    // whole.
    const void* end = std::memchr(field, 0, size);
    const auto length =
        end != nullptr ? static_cast<const char*>(end) - field : static_cast<std::ptrdiff_t>(size);
    return QString::fromUtf8(field, length);
}

CGrpPrintType::CGrpPrintType(int kind) : m_kind(kind) {
    getWaveInfForPrint(static_cast<std::int16_t>(kind), &m_info);
    m_fileName = FormatPrintText(14272, PrintInfoText(m_info.FileName));
    m_timeStamp = FormatPrintText(14273, PrintInfoText(m_info.TimeStamp));
    m_machineType = FormatPrintText(14274, PrintInfoText(m_info.MachineType));
}

QString CGrpPrintType::Title() const {
    return platform::resString(m_kind == 1 ? 14270 : 14271);
}

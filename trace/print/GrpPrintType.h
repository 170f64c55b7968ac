// What a printed trace page says about its capture: the print description
// the trace library keeps for the real-time capture (kind 1) or the
// triggered one (any other kind), and the title and captions made from it.
#pragma once

#include "Wavetap.h"

#include <QString>

#include <cstddef>

class CGrpPrintType {
public:
    explicit CGrpPrintType(int kind);
    virtual ~CGrpPrintType() = default;

    int Kind() const { return m_kind; }
    const SWaveInfForPrint& PrintInfo() const { return m_info; }
    // Strings 14272, 14273 and 14274 filled with the block's file name,
    // time stamp and machine type.
    const QString& FileNameCaption() const { return m_fileName; }
    const QString& TimeStampCaption() const { return m_timeStamp; }
    const QString& MachineTypeCaption() const { return m_machineType; }
    // String 14270 for the real-time capture, else 14271.
    QString Title() const;

private:
    int m_kind;
    SWaveInfForPrint m_info{};
    QString m_fileName;
    QString m_timeStamp;
    QString m_machineType;
};

// Pack text `id` filled with one text through the checked formatter.
QString FormatPrintText(unsigned id, const QString& value);

// A text field of the block up to its first NUL, never past its end.
QString PrintInfoText(const char* field, std::size_t size);
template <std::size_t N> QString PrintInfoText(const char (&field)[N]) {
    return PrintInfoText(field, N);
}

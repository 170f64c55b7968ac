/*
 * Turns a capture's header and sample buffers into CSV text and hands the finished bytes to the
 * atomic save. TraceCsvBytes builds one string in order: the header lines from the pack texts, the
 * column titles, then the sample rows. The clamped channel counts and the pairs found by
 * FindPairSlots settle the columns once; the title line and the row loop both follow them, so a
 * column added to one needs its match in the other. Pack texts keep their commas as separators,
 * while channel names are quoted as single cells.
 */
#include "TraceCsv.h"

#include "CheckedFormat.h"
#include "LanguagePack.h"
#include "ScaledSampleText.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

using platform::FormatArg;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The roles an analog column can take in a 32-bit position pair, found by
// its catalogue name in either language.
enum PairRole { kCommandLow, kCommandHigh, kFeedbackLow, kFeedbackHigh, kPairRoles };
constexpr std::array<std::array<std::string_view, 2>, kPairRoles> kPairNames{{
    {"指令位置(低16位)", "Command Position(Low 16 bits)"},
    {"指令位置(高16位)", "Command Position(High 16 bits)"},
    {"反馈位置(低16位)", "Feedback Position(Low 16 bits)"},
    {"反馈位置(高16位)", "Feedback Position(High 16 bits)"},
}};

// A cell as CSV holds it: quoted, with its quotes doubled, when it holds a
// separator, a quote or a line end.
void AppendCell(std::string& out, std::string_view cell) {
    // A cell without special characters goes out as it is. Otherwise a name such as a"b,c becomes
    // "a""b,c", which a reader takes as one cell.
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A header text: the writer ends the lines, so a line end inside a text
// cannot break the rows.
void AppendHeaderText(std::string& out, const QString& text) {
    // Dropping single bytes cannot damage a character: in UTF-8 the bytes of a multi-byte
    // character are all 0x80 or above, so CR and LF stand only for themselves. Commas stay,
    // because the pack texts bring their own separators.
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes)
        if (c != '\r' && c != '\n')
            out += c;
}

void AppendFormatted(std::string& out, const QString& format, long long value) {
    AppendHeaderText(out, platform::checkedFormat(format, {FormatArg::integer(value)}));
}

template <typename Integer> void AppendNumber(std::string& out, Integer value) {
    // A 64-bit integer needs at most 20 characters with its sign, so the conversion cannot run out
    // of room and its error code is not looked at. to_chars writes no NUL, hence the append up to
    // written.ptr.
    std::array<char, 24> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), written.ptr);
}

// The analog slots of the two pairs; -1 where no column has the role. The
// last column of a role wins.
std::array<int, kPairRoles> FindPairSlots(const STraceConfig& config, int analogCount) {
    std::array<int, kPairRoles> found;
    found.fill(-1);
    for (int k = 0; k < analogCount; ++k) {
        const std::string_view title = TraceConfigText(config.ChannelName[static_cast<std::size_t>(k)]);
        for (int role = 0; role < kPairRoles; ++role) {
            const auto& names = kPairNames[static_cast<std::size_t>(role)];
            // A search within the title, not a comparison, so a name with other text around it
            // still counts. The break gives a title no more than one role, the first that matches
            // in the order of PairRole.
            if (title.find(names[0]) != std::string_view::npos ||
                title.find(names[1]) != std::string_view::npos) {
                found[static_cast<std::size_t>(role)] = k;
                break;
            }
        }
    }
    return found;
}

} // namespace

TraceCsvTexts TraceCsvTexts::FromPack() {
    using platform::resString;
    // The values fill the members by position, and all of them are QStrings, so a swapped pair
    // would still compile and put a text on the wrong line. Keep this order equal to the
    // declaration.
    return {resString(14351), resString(14270), resString(14271), resString(14353), resString(14354),
            resString(14355), resString(14357), resString(14358), resString(14359), resString(14360),
            resString(14361), resString(14362), resString(14363), resString(14373), resString(14378),
            resString(14379), resString(14384)};
}

std::string TraceCsvBytes(const SSodHeader& header, const TraceCsvSamples& samples,
                          const TraceCsvTexts& texts) {
    const STraceConfig& config = header.TraceConfig;
    // The live configuration was checked when it was made; held here all the
    // same, so no count reaches past a slot.
    const int analogCount = std::clamp<int>(config.AnalogCount, 0, kSodAnalogSlots);
    // The digital channels get only the slots the analog ones leave, so the two counts together
    // never pass kTraceSlots when they index ChannelName.
    const int digitalCount = std::clamp<int>(config.DigitalCount, 0, kTraceSlots - analogCount);
    const std::int64_t rows = std::max(header.SampleCount, 0);

    std::string out(kByteOrderMark);
    std::string title;
    // The kind's name is made a cell before it enters the format, so a comma inside it cannot
    // split it, while the separators of the format itself stay unquoted.
    AppendCell(title, (header.CaptureKind == kSodRealTime ? texts.realTimeTitle : texts.triggeredTitle)
                          .toUtf8()
                          .toStdString());
    AppendHeaderText(out,
                     platform::checkedFormat(texts.title, {FormatArg::text(QString::fromStdString(title))}));
    out += kLineEnd;
    if (header.CaptureKind == kSodTriggered) {
        AppendFormatted(out, texts.triggerSeen, header.TriggerSeen != 0 ? 1 : 0);
        AppendFormatted(out, texts.triggerIndex, header.TriggerIndex);
        AppendFormatted(out, texts.triggerChannel, header.TriggerChannelNo);
        out += kLineEnd;
    }
    AppendFormatted(out, texts.plotFlag, header.PlotFlag);
    AppendFormatted(out, texts.samplingPeriod, header.SamplingPeriodMs);
    AppendFormatted(out, texts.timeSpan, header.TimeSpanMs);
    AppendFormatted(out, texts.timeDivision, header.TimeDivMs);
    out += kLineEnd;
    AppendHeaderText(out, texts.channels);
    // The two count cells print the stored values; the clamped counts above shape the columns.
    AppendFormatted(out, texts.analogCount, config.AnalogCount);
    AppendFormatted(out, texts.digitalCount, config.DigitalCount);
    AppendFormatted(out, texts.samplingIndex, config.SamplingIndex);
    out += kLineEnd;
    AppendHeaderText(out, texts.samples);
    AppendFormatted(out, texts.sampleCount, header.SampleCount);
    out += kLineEnd;

    AppendHeaderText(out, texts.timeColumn);
    // The analog names come first and the digital ones follow from slot analogCount, the order in
    // which the rows write their cells.
    for (int slot = 0; slot < analogCount + digitalCount; ++slot) {
        out += ',';
        AppendCell(out, TraceConfigText(config.ChannelName[static_cast<std::size_t>(slot)]));
    }
    const std::array<int, kPairRoles> pair = FindPairSlots(config, analogCount);
    // A pair gets its column only when both halves were found; one half alone still appears as an
    // ordinary analog column.
    const bool commandPair = pair[kCommandLow] >= 0 && pair[kCommandHigh] >= 0;
    const bool feedbackPair = pair[kFeedbackLow] >= 0 && pair[kFeedbackHigh] >= 0;
    if (commandPair)
        out += ",Command Position";
    if (feedbackPair)
        out += ",Feedback Position";
    out += kLineEnd;

    // Each column's scale taken apart once, not per cell.
    std::vector<SampleScale> scales;
    // The scale, offset and format are the fields FormatSourceValue sets in the header it is
    // given, so the export scales a slot by what was last stored there.
    for (std::size_t k = 0; k < static_cast<std::size_t>(analogCount); ++k)
        scales.emplace_back(header.Scale[k], header.ScaleOffset[k],
                            ValueFormatDecimals(header.ValueFormat[k]));
    const auto raw = [&](int slot, std::int64_t i) {
        // A missing buffer reads as 0 here, which matters for the pairs: their cell always holds a
        // number, whereas the plain analog cell is left empty.
        const std::int32_t* buffer = samples.channel[static_cast<std::size_t>(slot)];
        return buffer ? buffer[i] : 0;
    };
    const auto appendPair = [&](int low, int high, std::int64_t i) {
        // Joined as unsigned so that the shift cannot overflow a signed value; the mask strips the
        // sign extension of the low word, which would otherwise overwrite the high one. High 1 and
        // low -1 give 0x0001FFFF, or 131071; high -1 and low -2 give 0xFFFFFFFE, written as -2.
        const std::uint32_t joined = static_cast<std::uint32_t>(raw(high, i)) << 16 |
                                     (static_cast<std::uint32_t>(raw(low, i)) & 0xFFFF);
        out += ',';
        AppendNumber(out, static_cast<std::int32_t>(joined));
    };
    // Only an estimate to spare regrowth: four analog and four digital columns reserve 100 bytes a
    // row. Longer rows still fit, since the string grows by itself.
    out.reserve(out.size() + static_cast<std::size_t>(rows) *
                                 static_cast<std::size_t>(12 + 14 * analogCount + 2 * digitalCount + 24));
    for (std::int64_t i = 0; i < rows; ++i) {
        // The row number is 64 bits wide, so the time of a late row does not overflow an int. Row
        // 250 at a period of 10 ms shows 2500.
        AppendNumber(out, i * header.SamplingPeriodMs);
        for (int k = 0; k < analogCount; ++k) {
            out += ',';
            // The comma is already written, so a missing buffer leaves an empty cell and the later
            // columns stay under their titles.
            if (samples.channel[static_cast<std::size_t>(k)])
                scales[static_cast<std::size_t>(k)].Append(out, raw(k, i));
        }
        for (int j = 0; j < digitalCount; ++j) {
            // Bit arrays are indexed by the digital column itself, not by its slot: with three
            // analog channels, slot 3 reads bits[0].
            const std::uint8_t* bits = samples.bits[static_cast<std::size_t>(j)];
            out += ',';
            out += bits && bits[i] != 0 ? '1' : '0';
        }
        if (commandPair)
            appendPair(pair[kCommandLow], pair[kCommandHigh], i);
        if (feedbackPair)
            appendPair(pair[kFeedbackLow], pair[kFeedbackHigh], i);
        out += kLineEnd;
    }
    return out;
}

bool SaveTraceCsv(const std::string& path, const SSodHeader& header, const TraceCsvSamples& samples,
                  const TraceCsvTexts& texts, std::string* error, platform::SaveFailure* failure) {
    // The whole content exists in memory before the save begins.
    return platform::SaveAtomically(path, TraceCsvBytes(header, samples, texts), nullptr, error, failure);
}

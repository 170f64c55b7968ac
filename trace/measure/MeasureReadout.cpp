/*
 * Works out the texts of the measurement page and writes them through its Show methods.
 * FillMeasureValues picks one of two paths by the page's axis: on the time axis it reads raw
 * samples and bits from the session's areas, on the level axis it takes levels from the plot.
 * Analog values on both paths go through FormatSourceValue, which applies the source's conversion
 * formula and also stores the matching scale and format in the session's header. That makes a
 * read-out a write to the session too, and TraceCsvBytes scales its columns from the same header
 * fields.
 */
#include "MeasureReadout.h"

#include "LanguagePack.h"
#include "PlotCtrl.h"
#include "RtmMeasure.h"
#include "SamplingPeriod.h"
#include "SharedCellLoads.h"
#include "TraceSession.h"
#include "TraceSlotSources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr int kMaxDecimals = 9;
// A source whose data format is 10 is always shown in fixed point.
constexpr int kFixedPointFormat = 10;
constexpr std::uint16_t kSignedValueFormat = 0x8000;
constexpr unsigned kBitSetString = 15463;
constexpr unsigned kBitClearString = 15464;

// Accepts a text only when all of it is one finite number. from_chars skips no blanks and takes no
// leading plus, so "1.5x", " 2" and an empty text give nothing; isfinite turns away "inf" and
// "nan", which it would parse.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString OverText() {
    return platform::langText("over", "超出");
}

// The decimals a value text shows.
int DecimalsOf(const QString& text) {
    // "12.50" gives 2 and "12" gives 0. It relies on the point that QString::asprintf writes
    // whatever the user's locale.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}

struct Values {
    std::optional<double> first;
    std::optional<double> second;
};

// Raw sample `index` of analog slot `slot`; nothing beyond the samples, for a
// missing buffer or at a gap.
std::optional<double> RawSample(const STraceSession& session, int slot, int index, bool isSigned) {
    const std::int32_t* data = session.area.Data[static_cast<std::size_t>(slot)];
    // The index is checked here because, with both cursors shown, it comes from the plot and not
    // from the position the caller has checked.
    if (!data || index < 0 || index >= wavetap::LoadCount(session.area))
        return std::nullopt;
    // An entry of 1 in the bank buffer marks the gap. Without a bank buffer no sample counts as
    // one.
    if (session.bankBuffCache && platform::LoadBank(session.bankBuffCache, index) == 1)
        return std::nullopt;
    const std::int32_t raw = platform::LoadSample(data, index);
    // The same 32 bits read two ways: -1 stays -1 for a signed source and becomes 4294967295 for
    // an unsigned one. A double holds both ranges exactly.
    return isSigned ? static_cast<double>(raw) : static_cast<double>(static_cast<std::uint32_t>(raw));
}

double FactorOf(const STraceSource& source) {
    return ParseValueFormula(source.ConversionFormula, sizeof source.ConversionFormula).factor;
}

QString BitText(const STraceSession& session, int digital, int index) {
    if (index < 0 || index >= wavetap::LoadCount(session.digitalLow))
        return {};
    if (session.bankBuffCache && platform::LoadBank(session.bankBuffCache, index) == 1)
        return {};
    // A missing bit array shows the text for a clear bit, unlike a gap or an index out of range,
    // which leaves the cell empty.
    const std::uint8_t* bits = session.digitalLow.Bits[static_cast<std::size_t>(digital)];
    const bool set = bits && platform::LoadBit(bits, index) == 1;
    return platform::loadedResString(set ? kBitSetString : kBitClearString);
}

} // namespace

SValueFormula ParseValueFormula(const char* formula, std::size_t size) {
    // The length is bounded by the field's size, so a formula that fills it without a closing NUL
    // is not read past its end.
    const std::string_view text(formula, ::strnlen(formula, size));
    const std::size_t slash = text.find('/');
    // The colon is looked for after the slash, which keeps the length of the denominator from
    // going negative. Without a slash the search result does not matter, as the next test returns
    // the default.
    const std::size_t colon = text.find(':', slash == std::string_view::npos ? 0 : slash);
    // The first character alone decides about a leading zero: "0.5/1:2" gives factor 0, not 0.5.
    if (text.empty() || text.front() == '0' || slash == std::string_view::npos ||
        colon == std::string_view::npos)
        return {};
    const std::optional<double> numerator = ParseNumber(text.substr(0, slash));
    const std::optional<double> denominator = ParseNumber(text.substr(slash + 1, colon - slash - 1));
    int decimals = 0;
    const std::string_view decimalsText = text.substr(colon + 1);
    const auto [end, error] =
        std::from_chars(decimalsText.data(), decimalsText.data() + decimalsText.size(), decimals);
    if (!numerator || !denominator || *denominator == 0.0 || error != std::errc() ||
        end != decimalsText.data() + decimalsText.size())
        return {};
    // "1/10:2" gives factor 0.1 with 2 decimals, and "1/8:12" gives 0.125 with the decimals held
    // at 9.
    return {*numerator / *denominator, std::clamp(decimals, 0, kMaxDecimals)};
}

QString FormatSourceValue(const STraceSource& source, double value, int slot, SSodHeader& header) {
    const SValueFormula formula =
        ParseValueFormula(source.ConversionFormula, sizeof source.ConversionFormula);
    const bool isSigned = source.Sign == 1;
    const double scaled = formula.factor * value;
    const auto k = static_cast<std::size_t>(slot);
    // Stored even when the formula did not parse; the factor is then 0, and any value of that
    // source shows as 0.
    header.Scale[k] = static_cast<float>(formula.factor);
    header.ScaleOffset[k] = 0.0f;
    const std::uint16_t sign = isSigned ? kSignedValueFormat : 0;
    // The format word keeps the decimals in its low bits and the sign flag on top: a signed source
    // with "1/10:2" stores 0x8002 and shows a raw 125 as "12.50". With no decimals the branch also
    // decides the rounding: a raw 129 at factor 0.1 shows "13" in fixed point, but "12" through
    // the cut below.
    if (formula.decimals >= 1 || source.DataFormat == kFixedPointFormat) {
        header.ValueFormat[k] = static_cast<std::uint16_t>(sign | formula.decimals);
        return QString::asprintf("%.*f", formula.decimals, scaled);
    }
    header.ValueFormat[k] = sign;
    // Whole numbers are cut toward zero, as the drive counts them.
    return QString::number(static_cast<qint64>(std::trunc(scaled)));
}

int FillMeasureValues(CRtmMeasure& page, STraceSession& session, const SAnalogCatalog& catalog,
                      const CUiePlotCtrl& plot, int position, int levelLimit) {
    const int analogCount = std::clamp<int>(session.config.AnalogCount, 0, kTraceAnalogSlots);
    const int digitalCount = std::clamp<int>(session.config.DigitalCount, 0, kTraceSlots - analogCount);
    const int selection = page.m_nCursorSel;
    const bool first = selection != CRtmMeasure::kCursor2;
    const bool second = selection != CRtmMeasure::kCursor1;
    // The time cells are emptied before the range checks, so a return of 0 leaves them blank while
    // the value rows keep their former texts.
    for (int cell = CRtmMeasure::kTimeCursor1; cell <= CRtmMeasure::kTimeDifference; ++cell)
        page.ShowTimeText(static_cast<CRtmMeasure::TimeCell>(cell), {});

    // Writes one row's value texts; the difference only from two values.
    auto showRow = [&](int slot, const std::optional<QString>& a, const std::optional<QString>& b,
                       const QString& difference, int unit) {
        // The three calls write the same unit cell of the row, so they must pass the same unit; 0
        // empties it.
        page.ShowCursor1Value(slot, a.value_or(QString()), unit);
        page.ShowCursor2Value(slot, b.value_or(QString()), unit);
        page.ShowDifference(slot, difference, unit);
    };

    if (page.m_nCursorAxis == CRtmMeasure::kTimeAxis) {
        if (position < 0 || position >= wavetap::LoadCount(session.area))
            return 0;
        // The period divides the cursor times below and so must not be 0. Loading the
        // configuration replaces a sampling code without a period by 10 ms.
        const int period = SamplingPeriodMs(session.config.SamplingIndex);
        int indexA = position;
        int indexB = position;
        if (selection == CRtmMeasure::kBothCursors) {
            // With both cursors the plot's times choose the samples and `position` has only served
            // as the range check. At a period of 10 ms a cursor at 255 ms reads sample 25.
            indexA = plot.GetTimeCursorA() / period;
            indexB = plot.GetTimeCursorB() / period;
            page.ShowTimeText(CRtmMeasure::kTimeCursor1, QString::number(plot.GetTimeCursorA()));
            page.ShowTimeText(CRtmMeasure::kTimeCursor2, QString::number(plot.GetTimeCursorB()));
            page.ShowTimeText(CRtmMeasure::kTimeDifference,
                              QString::number(plot.GetTimeCursorB() - plot.GetTimeCursorA()));
        } else {
            // Multiplied in 64 bits, so a late sample's time cannot overflow an int.
            page.ShowTimeText(first ? CRtmMeasure::kTimeCursor1 : CRtmMeasure::kTimeCursor2,
                              QString::number(qint64{position} * period));
        }
        for (int slot = 0; slot < analogCount; ++slot) {
            // A slot without a catalogue source gets its row and unit emptied, so nothing from an
            // earlier channel choice stays on show.
            const STraceSource* source = AnalogSlotSource(session.config, catalog, slot);
            if (!source) {
                showRow(slot, {}, {}, {}, 0);
                continue;
            }
            const bool isSigned = source->Sign == 1;
            // Plain values with flags rather than optionals: the optimiser
            // cannot see through an optional taken in a conditional and warns.
            const std::optional<double> rawA =
                first ? RawSample(session, slot, indexA, isSigned) : std::nullopt;
            const std::optional<double> rawB =
                second ? RawSample(session, slot, indexB, isSigned) : std::nullopt;
            const bool hasA = rawA.has_value();
            const bool hasB = rawB.has_value();
            const double a = rawA.value_or(0.0);
            const double b = rawB.value_or(0.0);
            std::optional<QString> textA;
            std::optional<QString> textB;
            if (hasA)
                textA = FormatSourceValue(*source, a, slot, session.header);
            if (hasB)
                textB = FormatSourceValue(*source, b, slot, session.header);
            QString difference;
            if (selection == CRtmMeasure::kBothCursors && hasA && hasB) {
                // Taken from the raw values, not from the texts shown, so it can differ from their
                // difference. With factor 0.1 and no decimals, raw 109 and 111 show "10" and "11",
                // yet the difference of 0.2 shows "0".
                difference = QString::asprintf("%.*f", DecimalsOf(*textB), FactorOf(*source) * (b - a));
            }
            showRow(slot, textA, textB, difference, source->UnitNo);
        }
        for (int j = 0; j < digitalCount; ++j) {
            // Digital rows follow the analog ones directly: with three analog channels, bit 0 is
            // shown in row 3.
            const int slot = analogCount + j;
            showRow(slot, first ? std::optional<QString>(BitText(session, j, indexA)) : std::nullopt,
                    second ? std::optional<QString>(BitText(session, j, indexB)) : std::nullopt, {}, 0);
        }
        return 1;
    }

    if (position < 0 || position >= levelLimit)
        return 0;
    for (int slot = 0; slot < analogCount; ++slot) {
        const STraceSource* source = AnalogSlotSource(session.config, catalog, slot);
        if (!source) {
            showRow(slot, {}, {}, {}, 0);
            continue;
        }
        // The plot numbers its values from 1: two cursor levels per slot first, then two limits
        // per slot. Slot 0 reads 1, 2, 9 and 10; slot 3 reads 7, 8, 15 and 16.
        const int j = slot + 1;
        const double a = plot.GetCursorValue(2 * j - 1);
        const double b = plot.GetCursorValue(2 * j);
        const double top = plot.GetCursorValue(2 * j + 7);
        const double bottom = plot.GetCursorValue(2 * j + 8);
        // Either limit may be the larger one, and a level exactly on a limit counts as inside. A
        // level that is not a number fails both comparisons and shows as over.
        const auto inside = [&](double level) {
            return level >= std::min(top, bottom) && level <= std::max(top, bottom);
        };
        std::optional<QString> textA;
        std::optional<QString> textB;
        if (first)
            textA = inside(a) ? FormatSourceValue(*source, a, slot, session.header) : OverText();
        if (second)
            textB = inside(b) ? FormatSourceValue(*source, b, slot, session.header) : OverText();
        QString difference;
        if (selection == CRtmMeasure::kBothCursors) {
            // Both levels must be inside before textB is read for its decimals; otherwise it would
            // hold the "over" text, which has none.
            difference = inside(a) && inside(b)
                             ? QString::asprintf("%.*f", DecimalsOf(*textB), FactorOf(*source) * (b - a))
                             : OverText();
        }
        showRow(slot, textA, textB, difference, source->UnitNo);
    }
    // A level cursor has no reading for a digital channel, so these rows are emptied of what the
    // time axis left there.
    for (int j = 0; j < digitalCount; ++j)
        showRow(analogCount + j, {}, {}, {}, 0);
    return 1;
}

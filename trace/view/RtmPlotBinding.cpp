/*
 * Feeds the plot control from the session: configuration values, buffer addresses and source
 * descriptions go in through setters, and the plot turns them into a picture at a redraw. BindPlot
 * makes the full pass, while ApplyScales and FitPlotToData refresh offsets, gains and scales on a
 * plot that is already bound. Plot slots count from 1 and the record's arrays from 0, hence the n
 * - 1 throughout. A stored position becomes scale limits in SetTraceScale, and FittedPosition is
 * the way back, so the two must change together.
 */
#include "RtmPlotBinding.h"

#include "LanguagePack.h"
#include "MeasureReadout.h"
#include "PlotCtrl.h"
#include "PlotDispatch.h"
#include "SamplingPeriod.h"
#include "TimeSpan.h"
#include "TraceSession.h"
#include "TraceSlotSources.h"

#include <algorithm>

namespace {

constexpr int kFontSizeTenths = 90;
constexpr unsigned kFontNameId = 14400;
constexpr int kFrameColor = 0xE0E0E0;
// A stored position above this shows the source's whole range.
constexpr unsigned kPositionWhole = 999;

bool IsAnalogSlot(const STraceConfig& config, int slot) {
    // The range test comes first so that ChannelKind is not indexed with slot 0 or a slot past the
    // analog ones.
    return slot >= 1 && slot <= kTraceAnalogSlots && config.ChannelKind[slot - 1] == kChannelAnalog;
}

void ApplyOffsetsAndGains(CUiePlotCtrl& plot, const STraceConfig& config) {
    for (int n = 1; n <= kTraceSlots; ++n) {
        plot.SetTraceOffset(n, config.Offset[n - 1]);
        // The record counts gains from 0 and the plot from 1; FitPlotToData takes the 1 off again
        // when it reads them back.
        plot.SetTraceGain(n, config.GainIndex[n - 1] + 1);
    }
}

// The span of TimeDivIndex into the plot and the header; returns it.
int ApplyTimeSpan(CUiePlotCtrl& plot, const STraceConfig& config, SSodHeader& header) {
    const int span = TimeSpanMs(config.TimeDivIndex);
    header.TimeSpanMs = span;
    // A division is a tenth of the span, in whole milliseconds: a span of 2000 gives 200. The
    // header and the plot get the same number, so a saved trace keeps the grid it was drawn with.
    header.TimeDivMs = span / 10;
    plot.SetTimeSpan(span);
    plot.SetDivisionTime(span / 10);
    return span;
}

} // namespace

void ApplyLineStyles(CUiePlotCtrl& plot, const SScopeStyles& styles) {
    const TraceLineStyle& hori = styles[kScopeHorizontalGrid];
    plot.SetHoriGridKind(hori.penStyle);
    plot.SetHoriGridThickness(hori.width);
    plot.SetHoriGridColor(static_cast<int>(hori.color));
    const TraceLineStyle& vert = styles[kScopeVerticalGrid];
    plot.SetVertGridKind(vert.penStyle);
    plot.SetVertGridThickness(vert.width);
    plot.SetVertGridColor(static_cast<int>(vert.color));
    for (int n = 1; n <= kScopeTraceStyles; ++n) {
        const TraceLineStyle& style = styles[static_cast<std::size_t>(n - 1)];
        plot.SetTraceKind(n, style.penStyle);
        plot.SetTraceThickness(n, style.width);
        plot.SetTraceColor(n, static_cast<int>(style.color));
    }
}

void ApplyPlotDefaults(CUiePlotCtrl& plot, const STraceConfig& config, const SScopeStyles& styles,
                       platform::COLORREF back, int pictureWidth) {
    plot.SetFontName(platform::resString(kFontNameId));
    plot.SetFontSize(kFontSizeTenths);
    ApplyLineStyles(plot, styles);
    plot::ApplyUnnamedDefaults(plot);
    plot.SetBackColor(static_cast<int>(back));
    plot.SetFrameColor(kFrameColor);
    ApplyOffsetsAndGains(plot, config);
    plot.SetTriggerPosition(-1);
    plot.SetLabelWidth(2 * pictureWidth + 20);
}

void SetScaleLimits(CUiePlotCtrl& plot, int slot, float maximum, float minimum) {
    plot.SetScaleMax(slot, maximum);
    plot.SetScaleMin(slot, minimum);
}

void SetTraceScale(CUiePlotCtrl& plot, const STraceConfig& config, const SAnalogCatalog& catalog, int slot,
                   std::int16_t stored) {
    if (!IsAnalogSlot(config, slot))
        return;
    const STraceSource* source = AnalogSlotSource(config, catalog, slot - 1);
    if (source == nullptr)
        return;
    // Read unsigned, a negative position lands far above 999 and so selects the whole range: -1
    // becomes 65535.
    const unsigned position = static_cast<std::uint16_t>(stored);
    // Position 250 gives a factor of 0.75, so a source of -10 to 10 is shown from -7.5 to 7.5.
    // Position 0 gives the full range, and 999 still leaves a thousandth of it, so the factor does
    // not reach zero.
    const double factor = position <= kPositionWhole ? (1000.0 - position) * 0.001 : 1.0;
    SetScaleLimits(plot, slot, static_cast<float>(factor * source->MaxValue),
                   static_cast<float>(factor * source->MinValue));
}

int ApplyScales(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog) {
    const STraceConfig& config = session.config;
    // Nothing here redraws; the new values show at the plot's next redraw.
    ApplyOffsetsAndGains(plot, config);
    const int span = ApplyTimeSpan(plot, config, session.header);
    for (int slot = 1; slot <= kTraceAnalogSlots; ++slot)
        SetTraceScale(plot, config, catalog, slot, config.Position[slot - 1]);
    return span;
}

bool BindDigitalTrace(CUiePlotCtrl& plot, const STraceSession& session, int slot, bool quiet,
                      const PlotBindingMessage& message) {
    // Digital slots follow the analog ones: with two analog channels, slot 3 is d = 1 and reads
    // Bits[0]. A slot at or below AnalogCount gives d < 1, which leaves both pointers null and
    // takes the unbound path instead of indexing outside the arrays.
    const int d = slot - session.config.AnalogCount;
    const bool inRange = d >= 1 && d <= kTraceSlots;
    const std::uint8_t* low = inRange ? session.digitalLow.Bits[d - 1] : nullptr;
    const std::uint8_t* high = inRange ? session.digitalHigh.Bits[d - 1] : nullptr;
    // A digital trace needs both halves. The low array goes to data number d and the high one to
    // kTraceSlots + d, the numbering BindPlot also uses.
    if (low != nullptr && high != nullptr) {
        plot.SetDigitalData(d, low);
        plot.SetDigitalData(kTraceSlots + d, high);
        return true;
    }
    // A stand-in address would be read as samples up to the bound count, so
    // a missing array stays unbound, and the plot draws nothing for it.
    if (!quiet && message)
        message(kMsgDigitalTraceUnbound, slot);
    return false;
}

std::int16_t FittedPosition(const STraceSource& source, float maximum, float minimum) {
    // A zero limit has no ratio, so it counts as 0 and the other limit decides alone.
    const double g = source.MaxValue != 0.0f ? maximum / static_cast<double>(source.MaxValue) : 0.0;
    const double i = source.MinValue != 0.0f ? minimum / static_cast<double>(source.MinValue) : 0.0;
    // The larger ratio wins so that both fitted limits stay in view. For a source of -10 to 10
    // fitted to 5 and -2, the ratios are 0.5 and 0.2, the position is 500, and SetTraceScale shows
    // -5 to 5. Dropping the fraction of a positive result lowers the position, which widens the
    // shown range slightly and does not cut the fit.
    const int p = g >= 1.0 || i >= 1.0 ? 1000 : static_cast<int>(1000.0 - 1000.0 * std::max(g, i));
    // 1000 lies outside the narrowing positions, so the whole range is stored as 0, which
    // SetTraceScale turns into a factor of 1.
    return static_cast<std::int16_t>(p == 1000 ? 0 : p);
}

void FitPlotToData(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog) {
    // The fit has to come first: the getters below read its results back from the plot.
    plot.AutoFit();
    STraceConfig& live = session.config;
    STraceConfig& stored = session.header.TraceConfig;
    for (int n = 1; n <= kTraceSlots; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // The live record and the header's copy are written together, so that a trace saved after
        // the fit carries the offsets, gains and positions now shown.
        live.Offset[i] = stored.Offset[i] = static_cast<std::int16_t>(plot.GetTraceOffset(n));
        live.GainIndex[i] = stored.GainIndex[i] = static_cast<std::int16_t>(plot.GetTraceGain(n) - 1);
    }
    for (int slot = 1; slot <= kTraceAnalogSlots; ++slot) {
        if (!IsAnalogSlot(live, slot))
            continue;
        const STraceSource* source = AnalogSlotSource(live, catalog, slot - 1);
        if (source == nullptr)
            continue;
        const auto i = static_cast<std::size_t>(slot - 1);
        const std::int16_t position = FittedPosition(*source, plot.GetScaleMax(slot), plot.GetScaleMin(slot));
        live.Position[i] = stored.Position[i] = position;
        // The position holds thousandths of the source's range, coarser than the fitted limits.
        // Setting the scale again from it shows what the stored record will reproduce later.
        SetTraceScale(plot, live, catalog, slot, position);
    }
    plot.Redraw(1);
}

SPlotBinding BindPlot(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog,
                      bool useCachedBank, bool quiet, const PlotBindingMessage& message) {
    const STraceConfig& config = session.config;
    SPlotBinding result;

    session.header.PlotFlag = 1;
    plot::ApplyUnnamedBindValues(plot);
    plot.SetDigitalVisible(config.DigitalCount > 0);
    plot.SetTraceCount(config.AnalogCount + config.DigitalCount);
    plot.SetAnalogTraceCount(config.AnalogCount);
    plot.SetDigitalTraceCount(config.DigitalCount);
    int analogSlots = 0;
    for (int n = 1; n <= kTraceAnalogSlots; ++n) {
        const bool analog = IsAnalogSlot(config, n);
        analogSlots += analog ? 1 : 0;
        // A slot that is not analog is hidden and gets trace number 0, which also clears what an
        // earlier binding left there.
        plot.SetAnalogVisible(n, analog);
        plot.SetAnalogTraceNo(n, analog ? n : 0);
    }
    // Digital traces are numbered on from the analog slots counted above: two analog and three
    // digital give 3, 4 and 5, and the remaining entries get 0.
    for (int j = 1; j <= kTraceSlots; ++j)
        plot.SetDigitalTraceNo(j, j <= config.DigitalCount ? analogSlots + j : 0);

    const int period = SamplingPeriodMs(config.SamplingIndex);
    session.header.SamplingPeriodMs = static_cast<std::int16_t>(period);
    plot.SetSamplingPeriod(period);
    plot.SetScrollTime(0);

    result.timeSpanMs = ApplyTimeSpan(plot, config, session.header);

    for (int n = 1; n <= kTraceAnalogSlots; ++n)
        plot.SetAnalogData(n, session.area.Data[n - 1]);
    // This pass hands over all the bit arrays as they are, null ones included. The next loop goes
    // through the slots configured as digital and reports those whose arrays are missing.
    for (int bit = 1; bit <= kTraceSlots; ++bit) {
        plot.SetDigitalData(bit, session.digitalLow.Bits[bit - 1]);
        plot.SetDigitalData(kTraceSlots + bit, session.digitalHigh.Bits[bit - 1]);
    }
    for (int slot = 1; slot <= kTraceSlots; ++slot)
        if (config.ChannelKind[slot - 1] == kChannelDigital)
            BindDigitalTrace(plot, session, slot, quiet, message);

    // The plot gets the address of a count, not its value. One digital channel is enough to choose
    // the digital area's count, the same choice CRtmScrollBars::SampleCount makes, so the plot and
    // the bars agree on the length.
    plot.SetDataCount(config.DigitalCount >= 1 ? &session.digitalLow.Count : &session.area.Count);

    for (int n = 1; n <= kTraceAnalogSlots; ++n) {
        if (!IsAnalogSlot(config, n)) {
            // Unit and factor are cleared so that values from an earlier configuration do not
            // linger in a slot that is no longer analog.
            plot.SetTraceUnit(n, 0);
            plot.SetTraceFactor(n, 0.0f);
            continue;
        }
        const STraceSource* source = AnalogSlotSource(config, catalog, n - 1);
        if (source != nullptr) {
            plot.SetTraceName(n, QString::fromUtf8(source->Name));
            result.sourceFormat[static_cast<std::size_t>(n - 1)] = source->DataFormat;
            const SValueFormula formula =
                ParseValueFormula(source->ConversionFormula, sizeof source->ConversionFormula);
            plot.SetTraceFactor(n, static_cast<float>(formula.factor));
        } else {
            // An analog slot whose source is not found stays visible with factor 0 and unit 0; its
            // name and scale are left alone and its sourceFormat stays 0.
            plot.SetTraceFactor(n, 0.0f);
        }
        plot.SetTraceNameOn(n, 1);
        plot.SetTraceUnit(n, source != nullptr ? source->UnitNo : 0);
        SetTraceScale(plot, config, catalog, n, config.Position[n - 1]);
    }

    plot.SetTriggerMarkMode(config.CaptureMode == kCaptureTriggered ? 5 : 1);
    plot.SetRealTimeMode(config.CaptureMode == kCaptureRealTime);

    std::int16_t* bank = session.bankBuffCache;
    if (!useCachedBank) {
        bank = getBankBuff();
        // The fetched pointer is cached even when it is null. A later cached binding then skips
        // SetBankData, and the plot keeps the bank it had.
        session.bankBuffCache = bank;
    }
    if (bank != nullptr)
        plot.SetBankData(bank);

    // The redraw comes last because it works on everything stored above. Its result is returned as
    // well as reported, so a quiet caller can still see a failure.
    result.redrawResult = plot.Redraw(0);
    if (result.redrawResult != 0 && !quiet && message)
        message(kMsgPlotCannotDraw, result.redrawResult);
    return result;
}

// How the trace window hands its plot the live configuration and the trace
// library's buffers: which traces are analog and digital, their data
// addresses and count, the time base, names, units, scale limits, offsets,
// gains and line styles. Reads the session's live record and areas, and
// writes the display fields of its header, so a saved trace shows as drawn.
// GUI thread only; the plot only stores what it is given until it redraws.
#pragma once

#include "ColorRef.h"
#include "ScopeStyleSettings.h"
#include "TraceConfig.h"
#include "TraceSources.h"

#include <array>
#include <cstdint>
#include <functional>

class CUiePlotCtrl;
struct STraceSession;

// Messages of the language pack the binding raises unless quiet.
inline constexpr unsigned kMsgPlotCannotDraw = 14147;      // with Redraw's result
inline constexpr unsigned kMsgDigitalTraceUnbound = 14181; // a digital slot without its bit arrays

// Receives a message id and the number it is formatted with; may be empty.
using PlotBindingMessage = std::function<void(unsigned messageId, int value)>;

// What the binding leaves the view: the shown span, and the format word of
// each analog slot's source (0 where none was found).
struct SPlotBinding {
    int timeSpanMs = 0;
    std::array<std::int16_t, 4> sourceFormat{};
    int redrawResult = 0;
};

// Fonts, colours, switches, offsets and gains of `config`, no trigger mark;
// the label width is twice `pictureWidth` + 20.
void ApplyPlotDefaults(CUiePlotCtrl& plot, const STraceConfig& config, const SScopeStyles& styles,
                       platform::COLORREF back, int pictureWidth);
// The eight trace styles and the two grid styles.
void ApplyLineStyles(CUiePlotCtrl& plot, const SScopeStyles& styles);
// Offsets and gains of the live record, the time span, and the scale of each
// analog slot. Returns the span in ms.
int ApplyScales(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog);
// Analog slot 1..4's scale (as `config` has the slot): its source's range narrowed by the stored
// position (at most 999, read unsigned: (1000 - v) / 1000 of it; else all).
// Other slots and slots without a source are left as they are.
void SetTraceScale(CUiePlotCtrl& plot, const STraceConfig& config, const SAnalogCatalog& catalog, int slot,
                   std::int16_t stored);
void SetScaleLimits(CUiePlotCtrl& plot, int slot, float maximum, float minimum);
// Digital slot `slot` (1..8) drawn from bit (slot - AnalogCount - 1) of the
// digital word. A bit array that is missing leaves the slot unbound: 14181
// unless quiet. Returns whether it was bound.
bool BindDigitalTrace(CUiePlotCtrl& plot, const STraceSession& session, int slot, bool quiet,
                      const PlotBindingMessage& message);
// The stored position that shows a fitted scale of `maximum`..`minimum`
// (physical) of `source`: the larger of the two ratios to the source's range
// (a ratio over a zero limit counts 0) narrows it; a ratio of 1 or more, or
// a fit to the whole range, stores 0.
std::int16_t FittedPosition(const STraceSource& source, float maximum, float minimum);
// The fit command on bound samples: the plot fits every trace to its data,
// and offsets, gains and the analog slots' positions are read back into the
// live record and the header's copy; each analog scale is then set from its
// stored position, and the plot redrawn.
void FitPlotToData(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog);
// The whole binding, ending in Redraw(0); a nonzero result raises 14147
// unless quiet. With `useCachedBank` the bank buffer last fetched is bound,
// otherwise the library's current one, which also refreshes the cache.
SPlotBinding BindPlot(CUiePlotCtrl& plot, STraceSession& session, const SAnalogCatalog& catalog,
                      bool useCachedBank, bool quiet, const PlotBindingMessage& message);

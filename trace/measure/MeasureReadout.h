// The read-out of the measurement page: the texts of the values under the
// cursors, from the capture's samples (time cursors) or from the levels the
// plot reports under its level cursors. The trace view runs it whenever a
// cursor moves. A sample the capture marks as a gap has no value: its cells
// stay empty rather than show the -1 the buffers hold there.
#pragma once

#include "SodHeader.h"
#include "TraceSources.h"

#include <QString>

#include <cstddef>

class CRtmMeasure;
struct STraceSession;
class CUiePlotCtrl;

// A source's conversion formula "numerator/denominator:decimals". Anything
// that does not parse, a formula beginning with "0", or a denominator of 0
// gives factor 0 and 0 decimals; decimals are held to 0..9.
struct SValueFormula {
    double factor = 0.0;
    int decimals = 0;
};
SValueFormula ParseValueFormula(const char* formula, std::size_t size);

// The text of `value` (raw units) of an analog source, with the source's
// decimals, and the slot's Scale, ScaleOffset and ValueFormat in `header`
// set to match (slot 0..3).
QString FormatSourceValue(const STraceSource& source, double value, int slot, SSodHeader& header);

// Fills the page for `position`: a sample index on the time axis, a level
// bar position on the level axis (`levelLimit` is the bar's limit). Reads the
// session's live record, areas and bank buffer and the plot's cursors, and
// keeps the header's value formats in step with the texts. Returns 1 when
// done, 0 when the position lies out of range.
int FillMeasureValues(CRtmMeasure& page, STraceSession& session, const SAnalogCatalog& catalog,
                      const CUiePlotCtrl& plot, int position, int levelLimit);

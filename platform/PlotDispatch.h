// The plot widget's dispatch table: every property and method number the
// trace window knows, with its type and its accessor on CUiePlotCtrl. The
// window's binding and the print copy, which copies the properties one by
// one, go through it; names are those of the typed methods ("TraceOffset3"),
// empty for the numbers without a name.
#pragma once

#include <QVariant>

#include <functional>
#include <vector>

class CUiePlotCtrl;

namespace plot {

// Addresses travel as quintptr; methods have no value of their own.
enum class DispatchType { Long, Bool, Float, String, Address, Method };

struct DispatchEntry {
    int dispid = 0;
    DispatchType type = DispatchType::Long;
    QString name;
    std::function<QVariant(const CUiePlotCtrl&)> get;        // null for methods
    std::function<void(CUiePlotCtrl&, const QVariant&)> set; // null when read-only
    std::function<int(CUiePlotCtrl&, int, int)> call;        // methods only
};

// In ascending dispatch number order.
const std::vector<DispatchEntry>& DispatchTable();
// Null for a number the table lacks.
const DispatchEntry* FindDispatch(int dispid);
// The values the trace window gives the properties without a name: when it
// sets the plot up, and again each time it binds a trace (10 turns 1 then).
// The picture uses none of them; they are kept so that a copy of the plot
// (the print copy) carries them as the window set them.
void ApplyUnnamedDefaults(CUiePlotCtrl& plot);
void ApplyUnnamedBindValues(CUiePlotCtrl& plot);
// The frame around the data area.
constexpr int kFrameColorDispid = 310;
// Ours beyond the table: the conversion factor of analog traces 1..4.
constexpr int kTraceFactorDispid = 400;
// Unnamed methods answer this: the trace window never calls them.
constexpr int kNotSupported = -1;

} // namespace plot

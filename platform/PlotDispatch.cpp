/*
 * Builds one table that maps dispatch numbers to accessors and methods of the plot widget, so that
 * a caller holding only a number can read, write or call. The small helpers at the top each wrap
 * typed accessors in lambdas that convert to and from QVariant and append one entry or a numbered
 * run of entries. Build() collects them and sorts by number, DispatchTable() keeps the single
 * result, and FindDispatch() searches it. GetProperty, SetProperty and Invoke at the end look up
 * the entry and run its get, set or call function when it has one.
 */
#include "PlotDispatch.h"

#include "PlotCtrl.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace plot {

namespace {

using Ctrl = CUiePlotCtrl;
using Table = std::vector<DispatchEntry>;

// Captures the two member pointers by value, so the entry stays usable after this call returns.
// The setter converts with toInt(), which gives 0 for a variant that holds no number; the accessor
// then receives that 0.
void Long(Table& t, int dispid, const char* name, int (Ctrl::*get)() const, void (Ctrl::*set)(int)) {
    t.push_back({dispid,
                 DispatchType::Long,
                 QString::fromLatin1(name),
                 [get](const Ctrl& c) { return QVariant((c.*get)()); },
                 [set](Ctrl& c, const QVariant& v) { (c.*set)(v.toInt()); },
                 {}});
}

void Bool(Table& t, int dispid, const char* name, bool (Ctrl::*get)() const, void (Ctrl::*set)(bool)) {
    t.push_back({dispid,
                 DispatchType::Bool,
                 QString::fromLatin1(name),
                 [get](const Ctrl& c) { return QVariant((c.*get)()); },
                 [set](Ctrl& c, const QVariant& v) { (c.*set)(v.toBool()); },
                 {}});
}

void Float(Table& t, int dispid, const char* name, float (Ctrl::*get)() const, void (Ctrl::*set)(float)) {
    t.push_back({dispid,
                 DispatchType::Float,
                 QString::fromLatin1(name),
                 [get](const Ctrl& c) { return QVariant((c.*get)()); },
                 [set](Ctrl& c, const QVariant& v) { (c.*set)(v.toFloat()); },
                 {}});
}

// Per-trace properties: `dispids` in trace order, trace n = 1, 2, ...
template <typename T>
void Indexed(Table& t, std::initializer_list<int> dispids, DispatchType type, const char* name,
             T (Ctrl::*get)(int) const, void (Ctrl::*set)(int, T)) {
    int n = 1;
    // A dispid's place in the list, not its value, decides its trace number. Each lambda copies
    // the current n, so the later ++n does not change entries already added.
    for (int dispid : dispids) {
        t.push_back({dispid,
                     type,
                     QString::fromLatin1(name) + QString::number(n),
                     [get, n](const Ctrl& c) { return QVariant::fromValue((c.*get)(n)); },
                     [set, n](Ctrl& c, const QVariant& v) { (c.*set)(n, v.value<T>()); },
                     {}});
        ++n;
    }
}

// Calls the trace name accessors directly, so `name` only labels the entry; another string
// property per trace needs lambdas of its own.
void IndexedString(Table& t, std::initializer_list<int> dispids, const char* name) {
    int n = 1;
    for (int dispid : dispids) {
        t.push_back({dispid,
                     DispatchType::String,
                     QString::fromLatin1(name) + QString::number(n),
                     [n](const Ctrl& c) { return QVariant(c.GetTraceName(n)); },
                     [n](Ctrl& c, const QVariant& v) { c.SetTraceName(n, v.toString()); },
                     {}});
        ++n;
    }
}

// P cannot be deduced from a lambda passed as a std::function, so callers spell it out, as in
// Address<std::int32_t>. Only the address goes through the variant, not the data behind it or its
// element type: a reader must cast back to the same P, and the data has to outlive whoever reads
// it through that address. A variant that does not convert to a number gives address 0, a null
// pointer.
template <typename P>
void Address(Table& t, int dispid, QString name, std::function<const P*(const Ctrl&)> get,
             std::function<void(Ctrl&, const P*)> set) {
    t.push_back(
        {dispid,
         DispatchType::Address,
         std::move(name),
         [get](const Ctrl& c) { return QVariant::fromValue(reinterpret_cast<quintptr>(get(c))); },
         [set](Ctrl& c, const QVariant& v) { set(c, reinterpret_cast<const P*>(v.value<quintptr>())); },
         {}});
}

// These numbers have no typed accessor, so both lambdas capture the dispid itself and use it as
// the key for GetUnnamed and SetUnnamed. A Bool is stored as 0 or 1, so setting 5 reads back as
// true and is held as 1, while a Long keeps its value.
void Unnamed(Table& t, std::initializer_list<int> dispids, DispatchType type) {
    for (int dispid : dispids)
        t.push_back({dispid,
                     type,
                     QString(),
                     [dispid, type](const Ctrl& c) {
                         const std::int64_t value = c.GetUnnamed(dispid);
                         return type == DispatchType::Bool ? QVariant(value != 0)
                                                           : QVariant(static_cast<qlonglong>(value));
                     },
                     [dispid, type](Ctrl& c, const QVariant& v) {
                         c.SetUnnamed(dispid,
                                      type == DispatchType::Bool ? (v.toBool() ? 1 : 0) : v.toLongLong());
                     },
                     {}});
}

// Leaves get and set empty, which is how GetProperty and SetProperty tell a method from a
// property.
void Method(Table& t, int dispid, const char* name, std::function<int(Ctrl&, int, int)> call) {
    t.push_back({dispid, DispatchType::Method, QString::fromLatin1(name), {}, {}, std::move(call)});
}

// The rows may be added in any order because they are sorted at the end, but each number must
// occur once: the search returns a single entry, and of two equal numbers one would be
// unreachable.
Table Build() {
    Table t;
    using DT = DispatchType;
    Long(t, 6, "PlotHeight", &Ctrl::GetPlotHeight, &Ctrl::SetPlotHeight);
    Long(t, 7, "PlotLeft", &Ctrl::GetPlotLeft, &Ctrl::SetPlotLeft);
    Long(t, 8, "PlotWidth", &Ctrl::GetPlotWidth, &Ctrl::SetPlotWidth);
    Long(t, 9, "PlotTop", &Ctrl::GetPlotTop, &Ctrl::SetPlotTop);
    Long(t, 27, "SamplingPeriod", &Ctrl::GetSamplingPeriod, &Ctrl::SetSamplingPeriod);
    Long(t, 28, "HoriGridColor", &Ctrl::GetHoriGridColor, &Ctrl::SetHoriGridColor);
    Long(t, 323, "HoriGridKind", &Ctrl::GetHoriGridKind, &Ctrl::SetHoriGridKind);
    Long(t, 29, "HoriGridThickness", &Ctrl::GetHoriGridThickness, &Ctrl::SetHoriGridThickness);
    Long(t, 64, "VertGridKind", &Ctrl::GetVertGridKind, &Ctrl::SetVertGridKind);
    Long(t, 65, "VertGridThickness", &Ctrl::GetVertGridThickness, &Ctrl::SetVertGridThickness);
    Long(t, 66, "VertGridColor", &Ctrl::GetVertGridColor, &Ctrl::SetVertGridColor);
    Bool(t, 30, "RealTimeMode", &Ctrl::GetRealTimeMode, &Ctrl::SetRealTimeMode);
    Long(t, 32, "TraceCount", &Ctrl::GetTraceCount, &Ctrl::SetTraceCount);
    Long(t, 33, "AnalogTraceCount", &Ctrl::GetAnalogTraceCount, &Ctrl::SetAnalogTraceCount);
    Long(t, 35, "DigitalTraceCount", &Ctrl::GetDigitalTraceCount, &Ctrl::SetDigitalTraceCount);
    Indexed<bool>(t, {36, 37, 38, 39}, DT::Bool, "AnalogVisible", &Ctrl::GetAnalogVisible,
                  &Ctrl::SetAnalogVisible);
    Bool(t, 41, "DigitalVisible", &Ctrl::GetDigitalVisible, &Ctrl::SetDigitalVisible);
    Indexed<int>(t, {43, 44, 45, 46}, DT::Long, "AnalogTraceNo", &Ctrl::GetAnalogTraceNo,
                 &Ctrl::SetAnalogTraceNo);
    Indexed<int>(t, {55, 56, 57, 58, 59, 60, 61, 62}, DT::Long, "DigitalTraceNo", &Ctrl::GetDigitalTraceNo,
                 &Ctrl::SetDigitalTraceNo);
    Long(t, 67, "DivisionTime", &Ctrl::GetDivisionTime, &Ctrl::SetDivisionTime);
    Indexed<int>(t, {71, 72, 73, 74, 75, 76, 77, 78}, DT::Long, "TraceOffset", &Ctrl::GetTraceOffset,
                 &Ctrl::SetTraceOffset);
    Long(t, 83, "TimeSpan", &Ctrl::GetTimeSpan, &Ctrl::SetTimeSpan);
    Long(t, 84, "ScrollTime", &Ctrl::GetScrollTime, &Ctrl::SetScrollTime);
    Indexed<int>(t, {86, 87, 88, 89}, DT::Long, "TraceUnit", &Ctrl::GetTraceUnit, &Ctrl::SetTraceUnit);
    Indexed<int>(t, {104, 105, 106, 107, 108, 109, 110, 111}, DT::Long, "TraceKind", &Ctrl::GetTraceKind,
                 &Ctrl::SetTraceKind);
    // Trace 1 has number 290, away from the run 112 to 118 of traces 2 to 8, so the number cannot
    // be computed from the trace.
    Indexed<int>(t, {290, 112, 113, 114, 115, 116, 117, 118}, DT::Long, "TraceThickness",
                 &Ctrl::GetTraceThickness, &Ctrl::SetTraceThickness);
    // Keep this order when editing: trace 2 is 121, trace 3 is 120 and trace 5 is 291. Sorting the
    // list would swap the colors of traces.
    Indexed<int>(t, {119, 121, 120, 122, 291, 123, 124, 125}, DT::Long, "TraceColor", &Ctrl::GetTraceColor,
                 &Ctrl::SetTraceColor);
    // Traces 2 and 3 are crossed here too (144 and 143), whereas ScaleMin below runs straight,
    // with 151 for trace 2 and 152 for trace 3.
    Indexed<float>(t, {142, 144, 143, 145, 146, 147, 148, 149}, DT::Float, "ScaleMax", &Ctrl::GetScaleMax,
                   &Ctrl::SetScaleMax);
    Indexed<float>(t, {150, 151, 152, 153, 154, 155, 156, 157}, DT::Float, "ScaleMin", &Ctrl::GetScaleMin,
                   &Ctrl::SetScaleMin);
    IndexedString(t, {198, 199, 200, 201}, "TraceName");
    Indexed<int>(t, {204, 205, 206, 207}, DT::Long, "TraceNameOn", &Ctrl::GetTraceNameOn,
                 &Ctrl::SetTraceNameOn);
    Long(t, 208, "SampleCount", &Ctrl::GetSampleCount, &Ctrl::SetSampleCount);
    Long(t, 231, "TriggerMarkMode", &Ctrl::GetTriggerMarkMode, &Ctrl::SetTriggerMarkMode);
    Long(t, 232, "TriggerPosition", &Ctrl::GetTriggerPosition, &Ctrl::SetTriggerPosition);
    Long(t, 235, "TriggerChannel", &Ctrl::GetTriggerChannel, &Ctrl::SetTriggerChannel);
    Indexed<bool>(t, {247, 324, 344, 345}, DT::Bool, "CursorShow", &Ctrl::GetCursorShow,
                  &Ctrl::SetCursorShow);
    Long(t, 249, "TimeCursorA", &Ctrl::GetTimeCursorA, &Ctrl::SetTimeCursorA);
    Long(t, 326, "TimeCursorB", &Ctrl::GetTimeCursorB, &Ctrl::SetTimeCursorB);
    // n = 1 gives 266. The numbers from 270 on belong to DigitalData, so this loop has room for
    // four arrays before the two ranges collide.
    for (int n = 1; n <= kAnalogTraces; ++n)
        Address<std::int32_t>(
            t, 265 + n, QStringLiteral("AnalogData%1").arg(n),
            [n](const Ctrl& c) { return c.GetAnalogData(n); },
            [n](Ctrl& c, const std::int32_t* p) { c.SetAnalogData(n, p); });
    // n = 1 gives 270, and 286 is BankData, so at most 16 arrays fit in between.
    for (int n = 1; n <= kDigitalArrays; ++n)
        Address<std::uint8_t>(
            t, 269 + n, QStringLiteral("DigitalData%1").arg(n),
            [n](const Ctrl& c) { return c.GetDigitalData(n); },
            [n](Ctrl& c, const std::uint8_t* p) { c.SetDigitalData(n, p); });
    Address<std::int16_t>(
        t, 286, QStringLiteral("BankData"), [](const Ctrl& c) { return c.GetBankData(); },
        [](Ctrl& c, const std::int16_t* p) { c.SetBankData(p); });
    Address<std::int32_t>(
        t, 288, QStringLiteral("DataCount"), [](const Ctrl& c) { return c.GetDataCount(); },
        [](Ctrl& c, const std::int32_t* p) { c.SetDataCount(p); });
    t.push_back({300,
                 DT::String,
                 QStringLiteral("FontName"),
                 [](const Ctrl& c) { return QVariant(c.GetFontName()); },
                 [](Ctrl& c, const QVariant& v) { c.SetFontName(v.toString()); },
                 {}});
    Long(t, 301, "FontSize", &Ctrl::GetFontSize, &Ctrl::SetFontSize);
    Indexed<int>(t, {311, 312, 313, 314, 315, 316, 317, 318}, DT::Long, "TraceGain", &Ctrl::GetTraceGain,
                 &Ctrl::SetTraceGain);
    Float(t, 348, "LevelCursorA", &Ctrl::GetLevelCursorA, &Ctrl::SetLevelCursorA);
    Float(t, 349, "LevelCursorB", &Ctrl::GetLevelCursorB, &Ctrl::SetLevelCursorB);
    // The setter stays empty, so SetProperty returns false for these. n = 1 gives 350; LabelWidth
    // at 367 limits the run to 17 values.
    for (int n = 1; n <= kCursorValues; ++n)
        t.push_back({349 + n,
                     DT::Float,
                     QStringLiteral("CursorValue%1").arg(n),
                     [n](const Ctrl& c) { return QVariant(c.GetCursorValue(n)); },
                     {},
                     {}});
    Long(t, 367, "LabelWidth", &Ctrl::GetLabelWidth, &Ctrl::SetLabelWidth);
    Long(t, -501, "BackColor", &Ctrl::GetBackColor, &Ctrl::SetBackColor);
    Indexed<float>(
        t, {kTraceFactorDispid, kTraceFactorDispid + 1, kTraceFactorDispid + 2, kTraceFactorDispid + 3},
        DT::Float, "TraceFactor", &Ctrl::GetTraceFactor, &Ctrl::SetTraceFactor);

    Unnamed(t, {10, 34, 40, 42, 69, 70, 134, 135, 136, 137, 138, 139, 140, 141, 165, 246, 320, 321},
            DT::Bool);
    Long(t, kFrameColorDispid, "FrameColor", &Ctrl::GetFrameColor, &Ctrl::SetFrameColor);
    // 31 and 319 are given the value 2 further down, so they have to be Long; in the Bool list
    // above, that 2 would be stored as 1.
    Unnamed(t, {31, 47, 48, 49, 50, 51, 52, 53, 54, 80, 81, 85, 202, 203, 234, 302, 309, 319}, DT::Long);

    // The lambdas fit methods of different arity to the one two-argument signature: ShowEnd drops
    // both arguments, ScrollTo passes both on.
    Method(t, 371, "Redraw", [](Ctrl& c, int a, int) { return c.Redraw(a); });
    Method(t, 372, "ShowEnd", [](Ctrl& c, int, int) { return c.ShowEnd(); });
    Method(t, 374, "ClearTrace", [](Ctrl& c, int a, int) { return c.ClearTrace(a); });
    Method(t, 375, "ScrollTo", [](Ctrl& c, int a, int b) { return c.ScrollTo(a, b); });
    Method(t, 376, "AutoFit", [](Ctrl& c, int, int) { return c.AutoFit(); });
    Method(t, 377, "Arrange", [](Ctrl& c, int a, int) { return c.Arrange(a); });
    // These numbers are in the table, so FindDispatch returns an entry for them, yet Invoke
    // answers just as it does for an unknown number.
    for (int dispid : {368, 369, 370, 373, 378, 379, 380})
        Method(t, dispid, "", [](Ctrl&, int, int) { return kNotSupported; });

    // FindDispatch does a binary search and relies on this order. BackColor, added near the end
    // with -501, moves to the front.
    std::sort(t.begin(), t.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.dispid < b.dispid; });
    return t;
}

} // namespace

// The table is built on the first call and is constant from then on, so pointers from FindDispatch
// stay valid until static objects are destroyed at exit.
const std::vector<DispatchEntry>& DispatchTable() {
    static const Table table = Build();
    return table;
}

const DispatchEntry* FindDispatch(int dispid) {
    const Table& table = DispatchTable();
    // lower_bound stops at the first number not below the one asked for, so a hit still has to be
    // compared: asking for 11 stops at 27, which must yield null.
    const auto it = std::lower_bound(table.begin(), table.end(), dispid,
                                     [](const DispatchEntry& e, int id) { return e.dispid < id; });
    return it != table.end() && it->dispid == dispid ? &*it : nullptr;
}

namespace {

using UnnamedValues = std::pair<std::initializer_list<int>, int>;

// Goes through SetProperty, so values get the Bool or Long conversion of their table entry. The
// result is not checked, so a number listed here must also be in the table for its value to
// arrive. The nested lists live only until the calling statement ends and must not be kept.
void SetUnnamed(CUiePlotCtrl& plot, std::initializer_list<UnnamedValues> values) {
    for (const auto& [dispids, value] : values)
        for (const int dispid : dispids)
            plot.SetProperty(dispid, value);
}

} // namespace

// Must run before ApplyUnnamedBindValues: 10 is the one number both functions set, and running
// this one later would put it back to 0.
void ApplyUnnamedDefaults(CUiePlotCtrl& plot) {
    SetUnnamed(plot, {{{309}, 1},
                      {{302}, 0},
                      {{134, 135, 136, 137, 138, 139, 140, 141, 320, 321}, 1},
                      {{10, 246}, 0},
                      {{234}, 1},
                      {{319}, 2}});
}

// Together with the defaults this covers every number in the two Unnamed lists of Build(); a
// number added there gets no starting value until it is listed in one of these two functions.
void ApplyUnnamedBindValues(CUiePlotCtrl& plot) {
    SetUnnamed(plot, {{{85}, 1},
                      {{40}, 0},
                      {{10}, 1},
                      {{42}, 1},
                      {{34}, 0},
                      {{80, 81}, 1},
                      {{69, 70, 202}, 1},
                      {{203, 47, 48, 49, 50, 51, 52, 53, 54, 165}, 0},
                      {{31}, 2}});
}

} // namespace plot

// An invalid QVariant means that there is nothing to read, either because the number is unknown or
// because it belongs to a method.
QVariant CUiePlotCtrl::GetProperty(int dispid) const {
    const plot::DispatchEntry* entry = plot::FindDispatch(dispid);
    return entry != nullptr && entry->get ? entry->get(*this) : QVariant();
}

// True means that a setter was found and called, not that the value converted or changed anything.
bool CUiePlotCtrl::SetProperty(int dispid, const QVariant& value) {
    const plot::DispatchEntry* entry = plot::FindDispatch(dispid);
    // Covers unknown numbers, methods and the read-only cursor values.
    if (entry == nullptr || !entry->set)
        return false;
    entry->set(*this, value);
    return true;
}

// Checks `call` first because calling an empty std::function throws; a property number such as 6
// therefore gives kNotSupported.
int CUiePlotCtrl::Invoke(int dispid, int argument1, int argument2) {
    const plot::DispatchEntry* entry = plot::FindDispatch(dispid);
    if (entry == nullptr || !entry->call)
        return plot::kNotSupported;
    return entry->call(*this, argument1, argument2);
}

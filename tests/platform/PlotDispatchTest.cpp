/*
 * Checks that the plot control's numbered properties and its typed methods act on the same state.
 * A number is looked up in the dispatch table, written with SetProperty, and read back through a
 * typed getter, GetProperty or a rendered picture. The fixture owns the sample buffers and passes
 * their addresses to the control, so it has to live as long as a control that draws from them. The
 * last test carries a configured widget over to a second one, entry by entry, and compares the two
 * images.
 */
#include "PlotDispatch.h"
#include "PlotFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace plottest;
using plot::DispatchType;

// Every number the trace window uses, named or not.
std::vector<int> WindowDispids() {
    std::vector<int> ids = {6,   7,    8,   9,   10,  27,  28,  323, 29,  64,  65,  66,  30,  31,
                            32,  33,   34,  35,  40,  42,  41,  67,  69,  70,  80,  81,  83,  84,
                            85,  165,  202, 203, 208, 231, 232, 234, 235, 246, 247, 324, 344, 345,
                            249, 326,  286, 288, 300, 301, 302, 309, 310, 319, 320, 321, 348, 349,
                            367, -501, 371, 372, 374, 375, 376, 377, 368, 369, 370, 373, 378, 379,
                            380, 290,  291, 121, 120, 122, 123, 124, 125, 119, 144, 143, 145};
    // Both ends belong to the run: {36, 39} adds 36, 37, 38 and 39, and {142, 142} adds the single
    // number 142.
    const std::pair<int, int> runs[] = {
        {36, 39},   {43, 46},   {47, 54},   {55, 62},   {71, 78},   {86, 89},   {104, 111}, {112, 118},
        {134, 141}, {142, 142}, {146, 157}, {198, 201}, {204, 207}, {266, 285}, {311, 318}, {350, 365}};
    for (const auto& [from, to] : runs)
        for (int id = from; id <= to; ++id)
            ids.push_back(id);
    return ids;
}

TEST(PlotDispatch, EveryNumberOfTheWindowIsInTheTable) {
    std::set<int> seen;
    // insert reports false for a number that is already in the set, so two entries sharing a
    // dispid fail here with that number in the message.
    for (const plot::DispatchEntry& entry : plot::DispatchTable())
        EXPECT_TRUE(seen.insert(entry.dispid).second) << "twice: " << entry.dispid;
    // The comparison runs one way. The table may hold numbers this list lacks, such as 401, which
    // the next test looks up.
    for (const int id : WindowDispids())
        EXPECT_NE(plot::FindDispatch(id), nullptr) << id;
    EXPECT_EQ(plot::FindDispatch(5), nullptr);
}

struct NamedCase {
    int dispid;
    const char* name;
    QVariant value;
    std::function<QVariant(const CUiePlotCtrl&)> typed;
};

// The numbers reach the typed methods they are named after, including the
// ones listed out of trace order.
TEST(PlotDispatch, NumbersReachTheTypedMethods) {
    // The digit at the end of a name is the trace passed to the getter, and the numbers do not
    // follow it: 121 is trace 2 but 120 is trace 3. The float values, such as 0.25 and 12.5, are
    // exact in binary, so they can be compared for equality after the round trip.
    const NamedCase cases[] = {
        {27, "SamplingPeriod", 20, [](const CUiePlotCtrl& c) { return QVariant(c.GetSamplingPeriod()); }},
        {323, "HoriGridKind", 3, [](const CUiePlotCtrl& c) { return QVariant(c.GetHoriGridKind()); }},
        {73, "TraceOffset3", 321, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceOffset(3)); }},
        {290, "TraceThickness1", 3, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceThickness(1)); }},
        {112, "TraceThickness2", 4, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceThickness(2)); }},
        {121, "TraceColor2", 0x123456, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceColor(2)); }},
        {120, "TraceColor3", 0x654321, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceColor(3)); }},
        {291, "TraceColor5", 0x00FF00, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceColor(5)); }},
        {144, "ScaleMax2", 12.5f, [](const CUiePlotCtrl& c) { return QVariant(c.GetScaleMax(2)); }},
        {143, "ScaleMax3", -4.0f, [](const CUiePlotCtrl& c) { return QVariant(c.GetScaleMax(3)); }},
        {157, "ScaleMin8", 2.0f, [](const CUiePlotCtrl& c) { return QVariant(c.GetScaleMin(8)); }},
        {62, "DigitalTraceNo8", 8, [](const CUiePlotCtrl& c) { return QVariant(c.GetDigitalTraceNo(8)); }},
        {201, "TraceName4", QStringLiteral("Speed"),
         [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceName(4)); }},
        {345, "CursorShow4", true, [](const CUiePlotCtrl& c) { return QVariant(c.GetCursorShow(4)); }},
        {326, "TimeCursorB", 450, [](const CUiePlotCtrl& c) { return QVariant(c.GetTimeCursorB()); }},
        {349, "LevelCursorB", 33.0f, [](const CUiePlotCtrl& c) { return QVariant(c.GetLevelCursorB()); }},
        {-501, "BackColor", 0xFFFFFF, [](const CUiePlotCtrl& c) { return QVariant(c.GetBackColor()); }},
        {318, "TraceGain8", 20, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceGain(8)); }},
        {301, "FontSize", 120, [](const CUiePlotCtrl& c) { return QVariant(c.GetFontSize()); }},
        {401, "TraceFactor2", 0.25f, [](const CUiePlotCtrl& c) { return QVariant(c.GetTraceFactor(2)); }},
    };
    CUiePlotCtrl plot;
    for (const NamedCase& c : cases) {
        const plot::DispatchEntry* entry = plot::FindDispatch(c.dispid);
        // Stops the test before the null entry would be dereferenced for its name.
        ASSERT_NE(entry, nullptr) << c.dispid;
        EXPECT_EQ(entry->name, QString::fromLatin1(c.name));
        ASSERT_TRUE(plot.SetProperty(c.dispid, c.value)) << c.name;
        // Catches an entry whose getter and setter agree with each other but address the wrong
        // trace. Such an entry would pass the GetProperty check below.
        EXPECT_EQ(c.typed(plot), c.value) << c.name;
        EXPECT_EQ(plot.GetProperty(c.dispid), c.value) << c.name;
    }
}

TEST(PlotDispatch, AddressesUnnamedPropertiesAndMethods) {
    PlotFixture f(100);
    const quintptr address = reinterpret_cast<quintptr>(f.samples.data());
    // Buffers travel through the QVariant as plain addresses of type quintptr. The control uses
    // the caller's memory at that address, as the getter returning the same pointer shows.
    ASSERT_TRUE(f.plot.SetProperty(267, QVariant::fromValue(address)));
    EXPECT_EQ(f.plot.GetAnalogData(2), f.samples.data());
    ASSERT_TRUE(f.plot.SetProperty(285, QVariant::fromValue(reinterpret_cast<quintptr>(f.bits.data()))));
    EXPECT_EQ(f.plot.GetDigitalData(16), f.bits.data());
    // The result is the address the fixture gave to SetDataCount, not the count stored there.
    EXPECT_EQ(f.plot.GetProperty(288).value<quintptr>(), reinterpret_cast<quintptr>(&f.count));

    EXPECT_TRUE(f.plot.SetProperty(31, 2));
    EXPECT_EQ(f.plot.GetProperty(31).toLongLong(), 2);
    EXPECT_TRUE(f.plot.SetProperty(134, true));
    EXPECT_EQ(f.plot.GetProperty(134), QVariant(true));

    EXPECT_FALSE(f.plot.SetProperty(350, 1.0f)) << "CursorValue1 is read-only";
    EXPECT_FALSE(f.plot.SetProperty(371, 1)) << "a method is no property";
    EXPECT_FALSE(f.plot.SetProperty(9999, 1));

    // The fixture holds 100 samples at a period of 1. With a span of 10, scrolling to 30 stays
    // inside the data, returns 0 and moves the scroll time, while -5 lies before the start and
    // returns 2.
    f.plot.SetTimeSpan(10);
    EXPECT_EQ(f.plot.Invoke(375, -5, 0), 2);
    EXPECT_EQ(f.plot.Invoke(375, 30, 0), 0);
    EXPECT_EQ(f.plot.GetScrollTime(), 30);
    // Both numbers are in the table, as the first test demands, so finding an entry does not mean
    // that it can be invoked.
    EXPECT_EQ(f.plot.Invoke(368), plot::kNotSupported);
    EXPECT_EQ(f.plot.Invoke(84), plot::kNotSupported);
}

QImage RenderOf(CUiePlotCtrl& plot) {
    QImage image(plot.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    plot.render(painter, image.rect());
    return image;
}

// The print copy reads each property and writes it to a second widget, with
// the frame (310) white: the copy then draws the same picture on a white frame.
TEST(PlotDispatch, ACopyThroughTheTableDrawsTheSamePicture) {
    PlotFixture f(2000);
    for (int i = 0; i < 2000; ++i) {
        // The values run from -800 to 799, inside the fixture's scale of -1000 to 1000, so the
        // curve is not cut at the band's edges.
        f.samples[i] = (i * 53) % 1600 - 800;
        f.bits[i] = static_cast<std::uint8_t>((i / 50) % 2);
    }
    f.bank[700] = 1;
    f.BindAnalog();
    f.plot.SetDigitalTraceNo(1, 2);
    f.plot.SetDigitalData(1, f.bits.data());
    f.plot.SetTraceColor(2, 0x00FFFF);
    f.plot.SetTraceOffset(2, 400);
    f.plot.SetTraceName(1, QStringLiteral("Speed"));
    f.plot.SetTraceNameOn(1, 1);
    f.plot.SetTriggerPosition(900);
    f.plot.SetTriggerMarkMode(5);
    f.plot.SetCursorShow(3, true);
    f.plot.SetLevelCursorA(100);
    f.plot.SetHoriGridColor(0x404040);
    f.plot.SetVertGridKind(1);
    f.plot.SetProperty(310, 0xE0E0E0);

    CUiePlotCtrl copy;
    copy.resize(f.plot.size());
    for (const plot::DispatchEntry& entry : plot::DispatchTable()) {
        // An entry that lacks a getter or a setter cannot be carried over. The numbers 6 to 9 are
        // left out although they may have both.
        if (!entry.get || !entry.set || (entry.dispid >= 6 && entry.dispid <= 9))
            continue;
        // The values include the buffer addresses, so both widgets draw from the vectors in f.
        copy.SetProperty(entry.dispid, f.plot.GetProperty(entry.dispid));
    }
    // Has to follow the loop, which also copies 310 and would put the grey 0xE0E0E0 back.
    copy.SetProperty(310, 0xFFFFFF);
    const QImage copied = RenderOf(copy);
    // Shows first that a different frame colour changes the image. Without this, the equality
    // below could hold for pictures that do not show the frame at all.
    EXPECT_NE(RenderOf(f.plot), copied) << "the frame colour shows";
    f.plot.SetProperty(310, 0xFFFFFF);
    EXPECT_EQ(RenderOf(f.plot), copied);
}

} // namespace

// The graph print classes: the copy of the on-screen plot, the page count
// and paging, the printed page (to PDF), the label cut and the channel
// positions beside the plot.
#include "GrpPrint.h"
#include "CalGrpPos.h"

#include "EnglishPack.h"
#include "PdfTools.h"
#include "PlotCtrl.h"
#include "PlotDispatch.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "TraceSession.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <vector>

namespace {

// One plot with a single analog trace serves all tests of this fixture. It is a child of m_parent,
// which deletes it, and it reads its samples and their count through pointers to m_samples and
// m_count.
class GrpPrint : public ::testing::Test {
protected:
    void SetUp() override {
        m_session.Reset();
        ASSERT_TRUE(m_dir.isValid());
        m_parent.resize(800, 600);
        m_screen = new CUiePlotCtrl(&m_parent);
        m_screen->setGeometry(20, 30, 610, 400);
        // Samples 0..99 high, 100..199 low, 200..249 at zero: at 10 ms a
        // sample and a span of 1000 ms, three pages of different pictures.
        m_samples.assign(250, 0);
        for (int i = 0; i < 200; ++i)
            m_samples[static_cast<std::size_t>(i)] = i < 100 ? 900 : -900;
        m_count = 250;
        CUiePlotCtrl& p = *m_screen;
        p.SetSamplingPeriod(10);
        p.SetTimeSpan(1000);
        // A thick black trace on white is what DarkMeanRow can pick out by brightness. The red
        // frame set below differs from the white one a copy must have, so the change can be seen.
        p.SetBackColor(0xFFFFFF);
        p.SetTraceCount(1);
        p.SetAnalogTraceCount(1);
        p.SetAnalogTraceNo(1, 1);
        p.SetAnalogVisible(1, true);
        p.SetTraceOffset(1, 0);
        p.SetTraceGain(1, 12);
        p.SetTraceColor(1, 0x000000);
        p.SetTraceThickness(1, 3);
        p.SetScaleMax(1, 1000);
        p.SetScaleMin(1, -1000);
        p.SetFrameColor(0x0000FF);
        // The plot keeps this address, so the vector must not be resized from here on. The count
        // is passed by address too, and a test that changes m_count changes what the plot sees.
        p.SetAnalogData(1, m_samples.data());
        p.SetDataCount(&m_count);
        std::strcpy(m_session.config.ChannelName[0].data(), "Speed");
        setWaveInfForPrintFileName(1, "RUN42.SOD");
        setWaveInfForPrintMcnType(1, "QS-200");
    }
    void TearDown() override { m_session.Reset(); }

    QString Pdf() const { return m_dir.filePath("trace.pdf"); }
    // The answerer has to be installed before PrintView runs: it supplies the PDF path in place of
    // a person filling in the print dialog.
    platform::PrintOutcome PrintToPdf(CGrpPrint& print) {
        platform::SuppliedPrinter supplied;
        supplied.pdfPath = Pdf();
        platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
        return platform::PrintView(&m_parent, print);
    }
    // Mean row of the dark pixels in the right part of the printed plot, in
    // tenths of a millimetre from the page's top.
    static double DarkMeanRow(const QImage& page) {
        double sum = 0;
        int n = 0;
        // Only the upper two thirds of the page and the third quarter of its width are searched,
        // which keeps the rest of the page's text out of the mean. Without a dark pixel the result
        // is -1, which the callers reject.
        for (int y = 0; y < page.height() * 2 / 3; ++y)
            for (int x = page.width() / 2; x < page.width() * 3 / 4; ++x)
                if (qGray(page.pixel(x, y)) < 60) {
                    sum += y;
                    ++n;
                }
        return n > 0 ? sum / n : -1;
    }

    STraceSession m_session;
    testsupport::EnglishPack m_pack;
    testsupport::PrintDialogScope m_printScope;
    QTemporaryDir m_dir;
    QWidget m_parent;
    CUiePlotCtrl* m_screen = nullptr;
    std::vector<std::int32_t> m_samples;
    std::int32_t m_count = 0;
};

TEST_F(GrpPrint, TheCopyTakesEveryPropertyOfTheScreenPlotButAWhiteFrame) {
    CGrpPrint print(1, &m_parent, *m_screen, m_session.config);
    const CUiePlotCtrl& copy = print.Copy();
    EXPECT_EQ(copy.objectName(), "c100");
    EXPECT_EQ(copy.geometry(), m_screen->geometry());
    // The parent is never shown, so isVisible would be false here; isVisibleTo asks whether the
    // copy would appear together with its parent.
    EXPECT_TRUE(copy.isVisibleTo(&m_parent));
    // Walking the dispatch table covers each property that can be both read and written, including
    // one added to the table later. Entries lacking a getter or a setter cannot be compared this
    // way.
    for (const plot::DispatchEntry& entry : plot::DispatchTable()) {
        if (!entry.get || !entry.set)
            continue;
        if (entry.dispid == plot::kFrameColorDispid)
            EXPECT_EQ(entry.get(copy).toLongLong(), 0xFFFFFF);
        else
            EXPECT_EQ(entry.get(copy), entry.get(*m_screen))
                << entry.dispid << " " << entry.name.toStdString();
    }
    // The copy shares the sample buffer and the count with the screen plot instead of duplicating
    // them, so both must outlive the printing.
    EXPECT_EQ(copy.GetAnalogData(1), m_samples.data());
    EXPECT_EQ(copy.GetDataCount(), &m_count);
    // A page spans the plot's time span of 1000 ms. The number of pages is not known until
    // printing, so it is still 0 here.
    EXPECT_EQ(print.PagingValue(), 1000);
    EXPECT_EQ(print.PageCount(), 0);
    EXPECT_EQ(print.ChannelLabel(0), "Speed");
}

TEST_F(GrpPrint, TheTitleAndCaptionsComeFromThePrintDescriptionOfTheKind) {
    // File names are kept per kind, 1 for real and 0 for triggered. The fixture fills in only kind
    // 1, and a different name here shows that the two are not mixed up.
    setWaveInfForPrintFileName(0, "TRIGGERED.SOD");
    const CGrpPrintType real(1);
    const CGrpPrintType triggered(0);
    EXPECT_EQ(real.Title(), platform::resString(14270));
    EXPECT_EQ(triggered.Title(), platform::resString(14271));
    EXPECT_TRUE(real.FileNameCaption().contains("RUN42.SOD"));
    EXPECT_TRUE(real.MachineTypeCaption().contains("QS-200"));
    EXPECT_TRUE(triggered.FileNameCaption().contains("TRIGGERED.SOD"));
}

TEST_F(GrpPrint, TheCaptureIsPrintedOneTimeSpanAPageWithItsHeaderAndChannels) {
    CGrpPrint print(1, &m_parent, *m_screen, m_session.config);
    ASSERT_EQ(PrintToPdf(print).result, platform::PrintOutcome::Result::Printed);
    EXPECT_EQ(print.PageCount(), 3);
    ASSERT_EQ(testsupport::PdfPageCount(Pdf()), 3);

    // The footer reads like "- 1/ 3 -". Spaces are optional in the pattern because text taken from
    // a PDF may lose or gain them.
    const QRegularExpression footer(R"(-\s*(\d+)/\s*(\d+)\s*-)");
    for (int page = 1; page <= 3; ++page) {
        const QString text = testsupport::PdfPageText(Pdf(), page);
        const auto m = footer.match(text);
        ASSERT_TRUE(m.hasMatch()) << page;
        EXPECT_EQ(m.captured(1).toInt(), page);
        EXPECT_EQ(m.captured(2).toInt(), 3);
        EXPECT_TRUE(text.contains(platform::resString(14270))) << page;
        EXPECT_TRUE(text.contains("RUN42.SOD")) << page;
        EXPECT_TRUE(text.contains("CH1:Speed")) << page;
    }
    // Page 1 draws the high samples, page 2 the low ones: the trace lies
    // higher on the first page than on the second.
    const double first = DarkMeanRow(testsupport::PdfPageImage(Pdf(), 1));
    const double second = DarkMeanRow(testsupport::PdfPageImage(Pdf(), 2));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The values 900 and -900 lie 1800 apart on a scale of 2000, nine tenths of the band, so a
    // lead of 100 rows, or 10 mm, is a modest demand.
    EXPECT_LT(first + 100, second);
}

TEST_F(GrpPrint, AChannelWithoutLabelGetsNoCaption) {
    CGrpPrint print(1, &m_parent, *m_screen, m_session.config);
    print.SetChannelLabel(0, QString());
    // Labels are indexed from 0 and captions from 1, so index 3 prints as CH4. The plot has just
    // one trace, which shows that a caption depends on the label and not on a trace being there.
    print.SetChannelLabel(3, "Torque");
    ASSERT_EQ(PrintToPdf(print).result, platform::PrintOutcome::Result::Printed);
    const QString text = testsupport::PdfPageText(Pdf(), 1);
    EXPECT_FALSE(text.contains("CH1:"));
    EXPECT_TRUE(text.contains("CH4:Torque"));
}

TEST_F(GrpPrint, ASpanWithoutSamplesStillPrintsOnePage) {
    // Zero samples would divide into zero pages; the print must raise that to one.
    m_count = 0;
    CGrpPrint print(0, &m_parent, *m_screen, m_session.config);
    ASSERT_EQ(PrintToPdf(print).result, platform::PrintOutcome::Result::Printed);
    EXPECT_EQ(print.PageCount(), 1);
    EXPECT_EQ(testsupport::PdfPageCount(Pdf()), 1);
}

TEST(GrpPrintLabel, ALabelIsCutTo64BytesNeverInsideACharacter) {
    const QString han = QString::fromUtf8("\xE4\xB8\xAD"); // three bytes
    struct Row {
        QString text;
        int bytes;
    };
    // A three-byte character is kept only if it fits whole: after 63 letters it would end at byte
    // 66 and after 62 at 65, so both are dropped, while after 61 it ends exactly at 64. Thirty of
    // them are cut to 21, which is 63 bytes.
    const std::vector<Row> rows{
        {QString(64, 'a'), 64},       {QString(70, 'a'), 64},       {QString(63, 'a') + han, 63},
        {QString(62, 'a') + han, 62}, {QString(61, 'a') + han, 64}, {han.repeated(30), 63},
    };
    for (const Row& row : rows) {
        const QString cut = CGrpPrint::CutLabel(row.text);
        EXPECT_EQ(cut.toUtf8().size(), row.bytes) << row.text.toStdString();
        // The cut may only remove text from the end, never alter what stays.
        EXPECT_TRUE(row.text.startsWith(cut));
    }
}

TEST_F(GrpPrint, ChannelPositionsFollowThePlotsTracesAndFallBackOnUnusableScales) {
    m_screen->SetTraceUnit(1, 2);
    m_screen->SetDigitalVisible(true);
    // The first digital trace is placed on channel 3. Channels 2 and 3 get equal maximum and
    // minimum, a span of zero that no value can be scaled by.
    m_screen->SetDigitalTraceNo(1, 3);
    m_screen->SetScaleMax(3, 5);
    m_screen->SetScaleMin(3, 5);
    m_screen->SetScaleMax(2, 7);
    m_screen->SetScaleMin(2, 7);
    const CCalGrpPos positions(*m_screen);

    const SGrpChannelPos& speed = positions.Channel(1);
    EXPECT_TRUE(speed.shown);
    EXPECT_EQ(speed.unit, platform::resString(14002));
    EXPECT_DOUBLE_EQ(speed.scaleMax, 1000);
    EXPECT_DOUBLE_EQ(speed.scaleMin, -1000);
    EXPECT_EQ(speed.axisTop, 0);
    EXPECT_EQ(speed.axisBottom, m_screen->height());
    // The zero of -1000..1000 is the middle of the band.
    EXPECT_NEAR(speed.zeroLine, m_screen->height() / 2, 1);
    EXPECT_EQ(speed.labelX, m_screen->width() + CCalGrpPos::kLabelSpacing);

    const SGrpChannelPos& digital = positions.Channel(3);
    EXPECT_TRUE(digital.shown);
    EXPECT_TRUE(digital.unit.isEmpty());
    // The fallback depends on the kind of channel: 3000 either way for a digital one, 300 for the
    // others, and it applies to channel 2 even though that is not shown.
    EXPECT_DOUBLE_EQ(digital.scaleMax, 3000.0);
    EXPECT_DOUBLE_EQ(digital.scaleMin, -3000.0);

    const SGrpChannelPos& unused = positions.Channel(2);
    EXPECT_FALSE(unused.shown);
    EXPECT_DOUBLE_EQ(unused.scaleMax, 300.0);
    EXPECT_DOUBLE_EQ(unused.scaleMin, -300.0);
    EXPECT_FALSE(positions.Channel(5).shown);
    EXPECT_GT(positions.FontHeight(), 0);
    EXPECT_GT(positions.CharWidth(), 0);
}

} // namespace

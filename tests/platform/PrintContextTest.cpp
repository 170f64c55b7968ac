/*
 * Prints pages to a PDF file through the print dialog functions and reads them back, so
 * PrintContext is judged by what lands on the paper. printOnePage supplies the printer, runs the
 * dialog, opens the painter and hands a PrintContext to the test's drawing function. The words and
 * pixels are read after it returns, when the file is finished. Word positions come back in
 * millimetres and the page image has one pixel per tenth of a millimetre. The last two tests look
 * at the printer settings that the dialogs pass on.
 */
#include "PrintContext.h"
#include "PdfTools.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

using platform::PrintContext;
using testsupport::FindPdfWord;
using testsupport::PdfPageWords;

namespace {

// Answers every print dialog for the test and restores the settings after.
class PrintTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test prints without a
    // directory to print into.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString pdf() const { return m_dir.filePath("out.pdf"); }

    // Prints one page through the facade on a supplied printer of `size`.
    void printOnePage(const QPageSize& size, PrintContext::Mapping mapping,
                      const std::function<void(PrintContext&)>& draw) {
        platform::SuppliedPrinter supplied;
        supplied.pdfPath = pdf();
        supplied.pageSize = size;
        // Has to be installed before the dialog runs, since it answers in the user's place. The
        // painter begins after that, because the file and the paper size come from the answer.
        platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
        QPrinter printer(QPrinter::HighResolution);
        platform::PrintDialogRequest request;
        request.printer = &printer;
        // A failed ASSERT leaves this helper only. The calling test goes on and then fails when it
        // looks for its output.
        ASSERT_TRUE(platform::runPrintDialog(nullptr, request));
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        PrintContext dc(painter, mapping);
        QFont font("DejaVu Sans Mono");
        font.setPointSize(10);
        dc.setFont(font);
        draw(dc);
        // Ending the painter completes the file, which cannot be read reliably before that.
        ASSERT_TRUE(painter.end());
    }

    testsupport::PrintDialogScope m_printDialogs;
    QTemporaryDir m_dir;
};

TEST_F(PrintTest, PrintableAreaInMillimetresAndLogicalUnits) {
    struct Case {
        QPageSize size;
        PrintContext::Mapping mapping;
        int mmWide, mmHigh, unitsWide, unitsHigh;
    };
    // Twips are a twentieth of a point, so 595 x 842 points give 11900 x 16840. Computed from 210
    // mm, the width would be about 11906, which is outside the tolerance of 1.
    const Case cases[] = {
        {QPageSize(QPageSize::A4), PrintContext::Mapping::TenthMillimetre, 210, 297, 2100, 2970},
        // Twips follow the paper's size in points (595 x 842 for A4).
        {QPageSize(QPageSize::A4), PrintContext::Mapping::Twips, 210, 297, 11900, 16840},
        {QPageSize(QSizeF(50, 30), QPageSize::Millimeter), PrintContext::Mapping::TenthMillimetre, 50, 30,
         500, 300},
    };
    for (const Case& c : cases) {
        // The checks sit in the drawing function because the PrintContext exists only while the
        // page is being printed.
        printOnePage(c.size, c.mapping, [&](PrintContext& dc) {
            EXPECT_EQ(dc.horzSizeMm(), c.mmWide);
            EXPECT_EQ(dc.vertSizeMm(), c.mmHigh);
            EXPECT_NEAR(dc.widthUnits(), c.unitsWide, 1);
            EXPECT_NEAR(dc.heightUnits(), c.unitsHigh, 1);
        });
    }
}

TEST_F(PrintTest, TextIsPlacedByTheAlignedEdgeOfItsCell) {
    // 0.1 mm units: each word lands with the named edge of its box at the point.
    struct Case {
        QString word;
        int x, y, align;
    };
    const Case cases[] = {
        {"TOPLEFT", 200, 300, PrintContext::AlignLeft | PrintContext::AlignTop},
        {"TOPRIGHT", 1900, 600, PrintContext::AlignRight | PrintContext::AlignTop},
        {"BOTTOMRIGHT", 1900, 2800, PrintContext::AlignRight | PrintContext::AlignBottom},
    };
    // Keeps the widths that drawText returns, in tenths of a millimetre, to compare them with the
    // printed boxes.
    int widths[3] = {};
    printOnePage(QPageSize(QPageSize::A4), PrintContext::Mapping::TenthMillimetre, [&](PrintContext& dc) {
        for (int i = 0; i < 3; ++i)
            widths[i] = dc.drawText(cases[i].x, cases[i].y, cases[i].word, cases[i].align);
    });
    const auto words = PdfPageWords(pdf(), 1);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const auto* w = FindPdfWord(words, c.word);
        ASSERT_NE(w, nullptr) << c.word.toStdString();
        // The reader's box spans the font's ascent and descent, as our cell does.
        const double edgeX = (c.align & PrintContext::AlignRight) ? w->xMax : w->xMin;
        // Right and bottom are tested as bits, and left and top are what remains when those are
        // not set. For BOTTOMRIGHT the box must therefore end at 190 mm across and 280 mm down.
        const double edgeY = (c.align & PrintContext::AlignBottom) ? w->yMax : w->yMin;
        EXPECT_NEAR(edgeX, c.x / 10.0, 0.3) << c.word.toStdString();
        EXPECT_NEAR(edgeY, c.y / 10.0, 0.5) << c.word.toStdString();
        EXPECT_NEAR(w->xMax - w->xMin, widths[i] / 10.0, 0.3) << c.word.toStdString();
    }
}

TEST_F(PrintTest, TabsStopEveryEightAverageWidthsAndClippingCutsAtTheMargin) {
    int ave = 0;
    printOnePage(QPageSize(QPageSize::A4), PrintContext::Mapping::TenthMillimetre, [&](PrintContext& dc) {
        ave = dc.metrics().aveCharWidth;
        dc.drawTabbedText(100, 200, "AB\tCD\tEF", 0);
        // The nine letters run past the first stop, so the tab goes on to the second. With an
        // average width of 21, the stops are at 168 and 336, the letters end at 100 + 9 * 21 =
        // 289, and JK starts at 336. The stops count from 0, not from the text's x of 100.
        dc.drawTabbedText(100, 300, "ABCDEFGHI\tJK", 0);
        dc.clipHorizontal(100, 500);
        // Sixty wide letters reach far beyond 500, so without the clip the area checked below
        // would contain ink.
        dc.drawText(100, 400, QString(60, QChar('W')));
        dc.clearClip();
        dc.drawText(100, 500, "AFTER");
    });
    ASSERT_GT(ave, 0);
    const auto words = PdfPageWords(pdf(), 1);
    const int tab = 8 * ave;
    const struct {
        QString word;
        int stop;
    } stops[] = {{"CD", tab}, {"EF", 2 * tab}, {"JK", 2 * tab}};
    for (const auto& s : stops) {
        const auto* w = FindPdfWord(words, s.word);
        ASSERT_NE(w, nullptr) << s.word.toStdString();
        EXPECT_NEAR(w->xMin, s.stop / 10.0, 0.3) << s.word.toStdString();
    }
    // The clipped run keeps only what lies left of 50 mm; the clip is lifted after.
    const QImage image = testsupport::PdfPageImage(pdf(), 1);
    ASSERT_FALSE(image.isNull());
    // Counts dark pixels in a box whose right and bottom ends are excluded. Image coordinates
    // equal the drawing units here.
    auto darkIn = [&](int x0, int x1, int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    // Proves that the run was drawn at all, since an empty page would pass the next check. That
    // one starts at 505 to leave a few pixels for a soft edge at the cut.
    EXPECT_GT(darkIn(100, 500, 400, 440), 0);
    EXPECT_EQ(darkIn(505, 1900, 395, 450), 0);
    EXPECT_NE(FindPdfWord(words, "AFTER"), nullptr);
}

TEST_F(PrintTest, RulesAndFilledRectanglesLandOnTheirRows) {
    printOnePage(QPageSize(QPageSize::A4), PrintContext::Mapping::TenthMillimetre, [&](PrintContext& dc) {
        // The same rule is drawn with thickness 4 and 1, and the row checks below allow a distance
        // of 2 and 1 to match.
        dc.line(100, 500, 2000, 500, 4);
        dc.line(100, 800, 2000, 800, 1);
        dc.fillRect(QRect(100, 1200, 1900, 10), Qt::black);
    });
    const QImage image = testsupport::PdfPageImage(pdf(), 1);
    ASSERT_FALSE(image.isNull());
    // The columns from 150 to 1950 lie inside the rules, which run from 100 to 2000, so their ends
    // do not affect the result.
    const auto rows = testsupport::DarkRows(image, 150, 1950);
    auto hasRowNear = [&](int y, int tolerance) {
        for (int r : rows)
            if (std::abs(r - y) <= tolerance)
                return true;
        return false;
    };
    EXPECT_TRUE(hasRowNear(500, 2));
    EXPECT_TRUE(hasRowNear(800, 1));
    // The rectangle covers rows 1200 to 1209, so 1205 with a tolerance of 5 accepts a dark row in
    // any part of it.
    EXPECT_TRUE(hasRowNear(1205, 5));
    // Nothing was drawn between 900 and 1100. This shows that the reader does not report dark rows
    // everywhere.
    EXPECT_FALSE(hasRowNear(1000, 100));
}

TEST_F(PrintTest, PrintSetupsPaperIsWhereTheNextJobStarts) {
    platform::SuppliedPrinter a5;
    a5.pdfPath = pdf();
    a5.pageSize = QPageSize(QPageSize::A5);
    platform::setPrintDialogAnswerer(platform::supplyPrinter(a5));
    ASSERT_TRUE(platform::runPrintSetup(nullptr));

    QPageSize seen;
    // This answerer notes the paper size and then cancels by returning false. The printer must
    // have received the size from Print Setup before the answerer is called.
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        seen = request.printer->pageLayout().pageSize();
        return false;
    });
    QPrinter printer(QPrinter::HighResolution);
    platform::PrintDialogRequest request;
    request.printer = &printer;
    EXPECT_FALSE(platform::runPrintDialog(nullptr, request));
    EXPECT_EQ(seen.id(), QPageSize::A5);

    // A cancelled Print Setup leaves the settings alone.
    platform::setPrintDialogAnswerer(platform::cancelPrintDialogs());
    EXPECT_FALSE(platform::runPrintSetup(nullptr));
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& r) {
        seen = r.printer->pageLayout().pageSize();
        return false;
    });
    // A new printer carries nothing over from the first one, so A5 can only come from the stored
    // setup.
    QPrinter next(QPrinter::HighResolution);
    request.printer = &next;
    platform::runPrintDialog(nullptr, request);
    EXPECT_EQ(seen.id(), QPageSize::A5);
}

TEST_F(PrintTest, ThePrintDialogStartsWithOneCollatedCopyAndTheSuppliedPrinterSetsItsOwn) {
    // Both start with values the dialog must not hand over, so an answerer that was never called
    // makes the test fail.
    int copiesOnEntry = 0;
    bool collateOnEntry = false;
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = pdf();
    supplied.copies = 3;
    supplied.collate = false;
    const auto supply = platform::supplyPrinter(supplied);
    // Records the printer's state on entry and then passes the request on, so one run shows the
    // settings both before and after the answer.
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        copiesOnEntry = request.printer->copyCount();
        collateOnEntry = request.printer->collateCopies();
        return supply(request);
    });
    QPrinter printer(QPrinter::HighResolution);
    // Five copies without collation are set on purpose. The dialog has to replace them with one
    // collated copy before the answerer sees the printer, and the supplied 3 copies are applied
    // after that.
    printer.setCopyCount(5);
    printer.setCollateCopies(false);
    platform::PrintDialogRequest request;
    request.printer = &printer;
    ASSERT_TRUE(platform::runPrintDialog(nullptr, request));
    EXPECT_EQ(copiesOnEntry, 1);
    EXPECT_TRUE(collateOnEntry);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.outputFileName(), pdf());
    // Without margins the origin is the corner of the paper, which is why the positions in the
    // page tests can be compared directly with distances from its edges.
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF(0, 0, 0, 0));
}

} // namespace

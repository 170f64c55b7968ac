/*
 * Prints reports into a PDF file in a temporary folder, then reads the file back to check its
 * pages, footers, word positions and ruled lines. The report classes hand over one line at a time
 * through GetNextLine, where 0 means no more, and the fixture answers the print dialog beforehand
 * with a printer that writes that file. Expected positions are computed from the layout the job
 * itself used, in tenths of a millimetre, while a separate table pins the layout's arithmetic. A
 * report therefore has to be printed before its layout or the PDF is looked at.
 */
#include "DbgPrint.h"
#include "BreakPrint.h"
#include "DbgPrintJob.h"
#include "PdfTools.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::FindPdfWord;
using testsupport::PdfPageCount;
using testsupport::PdfPageText;
using testsupport::PdfPageWords;

namespace {

// A report whose body lines are a list; `onLine` runs before line i is given.
class ListReport : public CDbgPrint {
public:
    std::vector<std::string> lines;
    // Runs inside the print job, which lets a test act in the middle of it, for instance to cancel
    // or to start a second job. It gets the index from 0, so index 0 goes with LINE001.
    std::function<void(int)> onLine;
    // Counts the calls including the one answered with 0. Run does not reset it, so it adds up
    // over several jobs of one object.
    int asked = 0;

    int GetNextLine(char* buffer, int* length, int capacity) override {
        ++asked;
        if (m_next >= static_cast<int>(lines.size()))
            return 0;
        if (onLine)
            onLine(m_next);
        const std::string& line = lines[static_cast<std::size_t>(m_next++)];
        // At most capacity - 1 bytes are copied and the rest of the line is dropped. No terminator
        // is written; the length passed back tells where the text ends.
        const std::size_t n = std::min(line.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(buffer, line.data(), n);
        *length = static_cast<int>(n);
        return 1;
    }
    int Run(QWidget* owner, int announced, int ruleInterval, const char* title = "REPORT",
            const char* caption = "CAPTION") {
        // Rewinds to the first line, so one object can be printed more than once.
        m_next = 0;
        return Print(owner, title, "HEADONE", "HEADTWO", "HEADTHREE", caption, announced, ruleInterval);
    }

private:
    int m_next = 0;
};

// Three digits keep the words equally long up to 999 lines, so LINE001 is not the start of another
// line's word.
std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(QString::asprintf("LINE%03d", i).toStdString());
    return lines;
}

class DbgPrintTest : public ::testing::Test {
protected:
    // A4, one copy, is what a test gets unless it calls supply again.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        supply(QPageSize(QPageSize::A4));
    }
    // Replaces the answer given to later print dialogs. The path stays the same, so each finished
    // job overwrites the PDF of the one before, and a test has to inspect a PDF before printing
    // the next.
    void supply(const QPageSize& size, int copies = 1, bool collate = true) {
        platform::SuppliedPrinter supplied;
        supplied.pdfPath = pdf();
        supplied.pageSize = size;
        supplied.copies = copies;
        supplied.collate = collate;
        platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    }
    QString pdf() const { return m_dir.filePath("report.pdf"); }
    // Includes hidden files, so a temporary file left under a dotted name would be noticed.
    QStringList filesLeft() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList footers(int pages) const {
        QStringList result;
        // The blank before the slash is required, which keeps the date in the header, such as
        // 2000/ 1/ 2, from being taken for a footer.
        const QRegularExpression footer(R"(\b(\d+) / (\d+)\b)");
        for (int p = 1; p <= pages; ++p) {
            const auto m = footer.match(PdfPageText(pdf(), p));
            // A page without a footer gives an empty entry rather than none, so the position in
            // the list remains the page number less one.
            result << (m.hasMatch() ? m.captured(0).trimmed() : QString());
        }
        return result;
    }

    testsupport::PrintDialogScope m_printDialogs;
    QTemporaryDir m_dir;
};

TEST(DbgPrintLayout, PageGeometryFromPaperAndFont) {
    // Title line 51, body line 41 and average width 21 units are DejaVu Sans
    // Mono and Noto Serif CJK at 10 points; the small page and the font
    // without widths must still give a positive capacity and a page count.
    struct Case {
        const char* name;
        int W, H, t, h, ave, n;
        int B, F, O, C, P, body1, body2;
    };
    const Case cases[] = {
        {"A4, two pages", 2100, 2970, 51, 41, 21, 100, 219, 57, 62, 90, 2, 366, 147},
        {"A4, exactly page 1", 2100, 2970, 51, 41, 21, 57, 219, 57, 62, 90, 1, 366, 147},
        {"A4, one line more", 2100, 2970, 51, 41, 21, 58, 219, 57, 62, 90, 2, 366, 147},
        {"A4, two pages full", 2100, 2970, 51, 41, 21, 119, 219, 57, 62, 90, 2, 366, 147},
        {"A4, third page", 2100, 2970, 51, 41, 21, 120, 219, 57, 62, 90, 3, 366, 147},
        {"A5, no lines", 1480, 2100, 51, 41, 21, 0, 219, 35, 41, 60, 1, 366, 147},
        {"50 x 30 mm", 500, 300, 51, 41, 21, 5, 219, 1, 1, 14, 5, 366, 147},
        {"no average width", 2100, 2970, 51, 41, 0, 10, 219, 57, 62, 1900, 1, 366, 147},
        {"no line height", 2100, 2970, 51, 0, 21, 10, 59, 2700, 2759, 90, 1, 166, 107},
    };
    for (const Case& c : cases) {
        const DbgPrintLayout l = MakeDbgPrintLayout(c.W, c.H, c.t, c.h, c.ave, c.n);
        EXPECT_EQ(l.B, c.B) << c.name;
        EXPECT_EQ(l.F, c.F) << c.name;
        EXPECT_EQ(l.O, c.O) << c.name;
        EXPECT_EQ(l.C, c.C) << c.name;
        EXPECT_EQ(l.P, c.P) << c.name;
        // The body of page 1 starts B lower than on later pages, because only page 1 has the
        // header block: 366 - 219 = 147.
        EXPECT_EQ(l.bodyTop(1), c.body1) << c.name;
        EXPECT_EQ(l.bodyTop(2), c.body2) << c.name;
    }
}

TEST_F(DbgPrintTest, PagesFootersAndBodyPositionsFollowTheLayoutOnEachPaper) {
    struct Case {
        QPageSize size;
        int lines;
    };
    const Case cases[] = {
        {QPageSize(QPageSize::A4), 130},
        {QPageSize(QPageSize::A5), 50},
        {QPageSize(QSizeF(60, 45), QPageSize::Millimeter), 4},
    };
    for (const Case& c : cases) {
        const std::string name = c.size.name().toStdString();
        supply(c.size);
        ListReport report;
        report.lines = numberedLines(c.lines);
        ASSERT_EQ(report.Run(nullptr, c.lines, 0), 1) << name;
        const DbgPrintLayout& l = report.Layout();
        // The faces measured on the printer.
        EXPECT_EQ(l.h, 41) << name;
        EXPECT_EQ(l.aveCharWidth, 21) << name;
        EXPECT_EQ(l.t, 51) << name;
        // The lines beyond page 1 are divided by O and rounded up. With 130 lines, F 57 and O 62
        // that is (73 + 61) / 62 = 2, so 3 pages.
        const int expectedPages = c.lines <= l.F ? 1 : 1 + (c.lines - l.F + l.O - 1) / l.O;
        ASSERT_EQ(l.P, expectedPages) << name;
        ASSERT_EQ(PdfPageCount(pdf()), l.P) << name;
        QStringList expectedFooters;
        for (int p = 1; p <= l.P; ++p)
            expectedFooters << QString("%1 / %2").arg(p).arg(l.P);
        EXPECT_EQ(footers(l.P), expectedFooters) << name;

        // Page 1 holds lines 1..F, every later page the next O, each in its row.
        int first = 1;
        for (int p = 1; p <= l.P; ++p) {
            const auto words = PdfPageWords(pdf(), p);
            // The last page holds only what is left: 130 lines on pages of 57 and 62 give counts
            // of 57, 62 and 11.
            const int count = std::min(l.capacity(p), c.lines - first + 1);
            // The first and last row together pin both the start of the body and the row height,
            // since an error in the height grows down the page. A page of one line checks the same
            // row twice.
            for (int i : {0, count - 1}) {
                const QString text = QString::asprintf("LINE%03d", first + i);
                const auto* w = FindPdfWord(words, text);
                ASSERT_NE(w, nullptr) << name << " page " << p << " " << text.toStdString();
                // The layout counts tenths of a millimetre and the PDF reader gives millimetres,
                // hence the division by 10.
                EXPECT_NEAR(w->yMin, (l.bodyTop(p) + i * l.h) / 10.0, 0.5)
                    << name << " " << text.toStdString();
                EXPECT_NEAR(w->xMin, l.left / 10.0, 0.3) << name;
            }
            // The first line of the next page must not appear here as well; after the last page
            // there is no such line to look for.
            if (first + count <= c.lines) {
                EXPECT_EQ(FindPdfWord(words, QString::asprintf("LINE%03d", first + count)), nullptr) << name;
            }
            first += count;
        }
    }
}

TEST_F(DbgPrintTest, CopiesAreMadeByTheEngineCollatedOrPageByPage) {
    const struct {
        bool collate;
        QStringList order;
    } cases[] = {
        {true, {"1 / 2", "2 / 2", "1 / 2", "2 / 2"}},
        {false, {"1 / 2", "1 / 2", "2 / 2", "2 / 2"}},
    };
    for (const auto& c : cases) {
        supply(QPageSize(QPageSize::A5), 2, c.collate);
        ListReport report;
        // 40 lines exceed the 35 that fit on page 1 of A5, so there are two pages and two copies
        // make four.
        report.lines = numberedLines(40);
        ASSERT_EQ(report.Run(nullptr, 40, 0), 1);
        ASSERT_EQ(report.Layout().P, 2);
        ASSERT_EQ(PdfPageCount(pdf()), 4);
        EXPECT_EQ(footers(4), c.order) << (c.collate ? "collated" : "not collated");
        // The document title is a fixed text of the job, not the title "REPORT" printed on the
        // page.
        EXPECT_EQ(testsupport::PdfInfoField(pdf(), "Title"), "PEMWICK");
    }
}

TEST_F(DbgPrintTest, FewerLinesThanAnnouncedStillGivesEveryPageAndNoLinesGivesOne) {
    ListReport report;
    report.lines = numberedLines(3);
    // The page count comes from the announced number: 200 lines on A4 are 57 on page 1 and 143
    // more, so four pages, though three lines arrive. The later pages still get their caption and
    // footer.
    ASSERT_EQ(report.Run(nullptr, 200, 0), 1);
    const int pages = report.Layout().P;
    ASSERT_GT(pages, 2);
    ASSERT_EQ(PdfPageCount(pdf()), pages);
    EXPECT_EQ(footers(pages).last(), QString("%1 / %1").arg(pages));
    const QString last = PdfPageText(pdf(), pages);
    EXPECT_TRUE(last.contains("CAPTION"));
    EXPECT_FALSE(last.contains("LINE"));

    ListReport empty;
    ASSERT_EQ(empty.Run(nullptr, 0, 0), 1);
    ASSERT_EQ(PdfPageCount(pdf()), 1);
    const QString page = PdfPageText(pdf(), 1);
    for (const char* text : {"REPORT", "HEADONE", "HEADTWO", "HEADTHREE", "CAPTION", "1 / 1"})
        EXPECT_TRUE(page.contains(text)) << text;
    // Month and day are padded with a blank, not a zero, so either is accepted in their first
    // place.
    EXPECT_TRUE(page.contains(QRegularExpression(R"(\d{4}/[ \d]\d/[ \d]\d \d\d:\d\d:\d\d)")))
        << page.toStdString();
}

TEST_F(DbgPrintTest, RulesFallEveryIntervalOnEachPageAndAfterTheLast) {
    // Full-width rules on the rendered page (one pixel a tenth of a millimetre):
    // the header's and caption's thick rules, then the thin ones of the body.
    const struct { int lines, interval; } cases[] = {{12, 5}, {0, 5}, {12, 0}};
    for (const auto& c : cases) {
        ListReport report;
        report.lines = numberedLines(c.lines);
        ASSERT_EQ(report.Run(nullptr, c.lines, c.interval), 1);
        const DbgPrintLayout& l = report.Layout();
        const QImage image = testsupport::PdfPageImage(pdf(), 1);
        ASSERT_FALSE(image.isNull());
        const auto rows = testsupport::DarkRows(image, l.left + 20, l.W - l.right - 20);
        // A rule can cover several pixel rows. A row starts a new rule only if it lies more than 2
        // below the start of the last one, and rows above the body belong to the header and
        // caption.
        std::vector<int> bodyRules;
        for (int r : rows)
            if (r >= l.bodyTop(1) && (bodyRules.empty() || r > bodyRules.back() + 2))
                bodyRules.push_back(r);
        std::vector<int> expected;
        const int y0 = l.bodyTop(1);
        // With 12 lines every 5 and rows of 41, rules are expected at 204 and 409 below the body's
        // top and a closing one at 493. No lines give just the closing rule, at 1. An interval of
        // 0 gives none, and the check also keeps the loop from standing still.
        if (c.interval > 0) {
            for (int i = c.interval; i < c.lines; i += c.interval)
                expected.push_back(y0 + i * l.h - 1);
            expected.push_back(y0 + c.lines * l.h + 1);
        }
        std::string seen;
        for (int r : rows)
            seen += std::to_string(r) + " ";
        ASSERT_EQ(bodyRules.size(), expected.size())
            << c.lines << " lines, every " << c.interval << ": " << seen;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(bodyRules[i], expected[i], 2);
        // The header block's two thick rules and the caption bar's two.
        for (int y : {l.top + l.t, l.top + l.t + 3 * l.h + 4, l.top + l.B, l.top + l.B + l.h + 4}) {
            // With t 51, h 41 and B 219 the four rules lie 51, 178, 219 and 264 below l.top; 2
            // pixels either way are allowed.
            bool found = false;
            for (int r : rows)
                found = found || std::abs(r - y) <= 2;
            EXPECT_TRUE(found) << "rule at " << y;
        }
    }
}

TEST_F(DbgPrintTest, CancelInTheMiddleLeavesNoOutputAndGivesTheOwnerBack) {
    // Cancel clicked, or Esc pressed in the cancel window, while line 70 prints.
    for (const bool byKey : {false, true}) {
        QWidget owner;
        owner.show();
        const QString previous = "an earlier report";
        {
            // The block closes the file, so its text is on disk before the job starts. It is
            // written anew for both ways of cancelling.
            QFile old(pdf());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write(previous.toUtf8());
        }
        ListReport report;
        report.lines = numberedLines(300);
        bool ownerDisabled = false;
        // Index 70 lies on page 2 of A4, past the 57 lines of page 1, so a finished page already
        // exists when the job is cancelled.
        report.onLine = [&](int i) {
            if (i != 70)
                return;
            ownerDisabled = !owner.isEnabled();
            QWidget* window = nullptr;
            // The cancel window is made by the job and not handed out, so it is found among the
            // top-level windows by its object name, and it must be visible.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "DPrintAbort" && w->isVisible())
                    window = w;
            ASSERT_NE(window, nullptr);
            auto* cancel = window->findChild<QPushButton*>("c2");
            ASSERT_NE(cancel, nullptr);
            if (byKey)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
        };
        const std::string how = byKey ? "Esc" : "click";
        EXPECT_EQ(report.Run(&owner, 300, 5), 0) << how;
        EXPECT_TRUE(ownerDisabled) << how;
        EXPECT_TRUE(owner.isEnabled()) << how;
        // The 71st call is the one that cancels, so the job may ask for only a few more lines
        // before it stops; running on to 300 would fail here.
        EXPECT_LT(report.asked, 75) << how;
        // The earlier file is untouched and no partial file is left beside it.
        EXPECT_EQ(filesLeft(), QStringList{"report.pdf"}) << how;
        EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(pdf().toStdString()).c_str()), previous) << how;
    }

    // The next job runs.
    ListReport next;
    next.lines = numberedLines(3);
    EXPECT_EQ(next.Run(nullptr, 3, 0), 1);
    EXPECT_EQ(PdfPageCount(pdf()), 1);
}

TEST_F(DbgPrintTest, ACancelledDialogOrAnUnwritableFilePrintsNothingAndASecondJobIsRefused) {
    platform::setPrintDialogAnswerer(platform::cancelPrintDialogs());
    QWidget owner;
    ListReport report;
    report.lines = numberedLines(3);
    EXPECT_EQ(report.Run(&owner, 3, 0), 0);
    // No line was asked for, so the job ended before it read the report.
    EXPECT_EQ(report.asked, 0);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(filesLeft().isEmpty());

    // A printer that cannot write its file fails the job, says so once and
    // writes nothing; the cancelled dialog above said nothing.
    platform::SuppliedPrinter nowhere;
    nowhere.pdfPath = m_dir.filePath("missing/report.pdf");
    platform::setPrintDialogAnswerer(platform::supplyPrinter(nowhere));
    {
        testsupport::MessageBoxRecorder boxes;
        EXPECT_EQ(report.Run(&owner, 3, 0), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(nowhere.pdfPath)) << boxes.Boxes()[0].text.toStdString();
    }
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(QFileInfo::exists(nowhere.pdfPath));

    // While one job runs, another is refused without a dialog.
    supply(QPageSize(QPageSize::A5));
    int dialogs = 0;
    // Setting an answerer returns the one it replaces. An empty one is set for a moment to get
    // hold of the A5 answer, which the counting answerer then passes requests on to.
    const auto supplyA5 = platform::setPrintDialogAnswerer({});
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        ++dialogs;
        return supplyA5(request);
    });
    ListReport inner;
    inner.lines = numberedLines(1);
    // Starts at -1 so that the 0 expected later can only come from the inner Run having been
    // called and refused.
    int innerResult = -1;
    report.onLine = [&](int i) {
        if (i == 1)
            innerResult = inner.Run(nullptr, 1, 0);
    };
    EXPECT_EQ(report.Run(&owner, 3, 0), 1);
    // The outer job finished normally, while the inner one asked for no lines and opened no
    // dialog: the one dialog counted is the outer job's.
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(inner.asked, 0);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(DbgPrintTest, AnOverlongLineIsCutAtTheMarginAndTheJobCompletes) {
    ListReport report;
    // At an average width of 21 units, 300 characters need about 6300 units, three times the width
    // of the A4 sheet. The short line after it shows that the job goes on.
    report.lines = {std::string(300, 'X'), "SHORT"};
    ASSERT_EQ(report.Run(nullptr, 2, 0, "TITLE", ""), 1);
    ASSERT_EQ(PdfPageCount(pdf()), 1);
    const DbgPrintLayout& l = report.Layout();
    const QImage image = testsupport::PdfPageImage(pdf(), 1);
    ASSERT_FALSE(image.isNull());
    const int y0 = l.bodyTop(1);
    int darkInside = 0, darkBeyond = 0;
    for (int y = y0; y < y0 + l.h; ++y) {
        // The first loop looks at the last 100 units before the right margin, where the cut line
        // must still have ink. The second starts 2 units past the margin, which allows for a soft
        // edge, and must find none up to the edge of the page.
        for (int x = l.W - l.right - 100; x < l.W - l.right; ++x)
            darkInside += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        for (int x = l.W - l.right + 2; x < image.width(); ++x)
            darkBeyond += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(darkInside, 0);
    EXPECT_EQ(darkBeyond, 0);
    EXPECT_TRUE(PdfPageText(pdf(), 1).contains("SHORT"));
}

TEST_F(DbgPrintTest, ChineseTitleAndLinesPrintInTheCjkFaces) {
    ListReport report;
    report.lines = {"参数 P1.05 不同", "LATIN"};
    ASSERT_EQ(report.Run(nullptr, 2, 0, "参数比较结果", "编号\t名称"), 1);
    // The reader may give a shared glyph as its Kangxi radical twin.
    const QString text = PdfPageText(pdf(), 1).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains("参数比较结果")) << text.toStdString();
    EXPECT_TRUE(text.contains("不同")) << text.toStdString();
    EXPECT_TRUE(text.contains("名称")) << text.toStdString();
    // Both faces must be in the file: the CJK face for the Chinese text, and the Latin one still
    // in use beside it instead of one face serving for everything.
    const QString fonts = testsupport::PdfFonts(pdf());
    EXPECT_TRUE(fonts.contains("NotoSerifCJK")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("DejaVuSansMono")) << fonts.toStdString();
}

// Two sections of lines under their captions.
class SectionReport : public CBreakPrint {
public:
    std::vector<std::vector<std::string>> sections;
    int GetNextLine(char* buffer, int* length, int capacity, int section) override {
        // A reference, so the increment below moves this section's own position on. The positions
        // are not reset, so an object serves one Print, and `sections` needs an entry for each
        // section the job asks for.
        auto& next = m_next[static_cast<std::size_t>(section)];
        const auto& lines = sections[static_cast<std::size_t>(section)];
        if (next >= lines.size())
            return 0;
        const std::string& line = lines[next++];
        const std::size_t n = std::min(line.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(buffer, line.data(), n);
        *length = static_cast<int>(n);
        return 1;
    }

private:
    std::size_t m_next[kMaxCaptions] = {};
};

TEST_F(DbgPrintTest, SectionedReportPutsEachSectionUnderItsCaption) {
    SectionReport report;
    report.sections = {{"ALPHA1", "ALPHA2", "ALPHA3"}, {"BETA1", "BETA2"}};
    // One block of fixed-size entries: Print gets the address of the first and reaches the second
    // by its size. The zero fill ends both texts.
    char captions[2][CBreakPrint::kCaptionBytes] = {};
    std::strcpy(captions[0], "FIRSTCAP");
    std::strcpy(captions[1], "SECONDCAP");
    // The 2 matches the two captions and the 5 the 3 + 2 lines of both sections.
    ASSERT_EQ(report.Print(nullptr, "SECTIONS", "H1", nullptr, nullptr, captions[0], 2, 5, 0), 1);
    ASSERT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_EQ(testsupport::PdfInfoField(pdf(), "Title"), "BrenloSoft");
    const DbgPrintLayout& l = report.Layout();
    const auto words = PdfPageWords(pdf(), 1);
    const int top = l.captionTop(1);
    const struct {
        const char* word;
        int y;
    } expected[] = {
        {"FIRSTCAP", top + 4},         {"ALPHA1", top + l.h + 6},
        {"ALPHA3", top + 3 * l.h + 6}, {"SECONDCAP", top + 5 * l.h + 4},
        {"BETA1", top + 6 * l.h + 6},  {"BETA2", top + 7 * l.h + 6},
    };
    for (const auto& e : expected) {
        const auto* w = FindPdfWord(words, e.word);
        ASSERT_NE(w, nullptr) << e.word;
        EXPECT_NEAR(w->yMin, e.y / 10.0, 0.5) << e.word;
    }
}

} // namespace

/*
 * Runs PrintView and PrintPreviewView against a view that logs its callbacks, then compares that
 * log and the pages written to a PDF with what was expected. supply() stands in for the print
 * dialog: it installs an answerer that records each request in m_requests and answers with a
 * printer writing to pdf(). A printing test therefore installs its answerer first, prints, and
 * only then reads the view's steps, its printed infos and the PDF. The preview test has no
 * answerer; a timer looks into the modal dialog and closes it.
 */
#include "PrintDriver.h"
#include "ModalDialogCloser.h"
#include "PdfTools.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using platform::CPrintInfo;
using Result = platform::PrintOutcome::Result;
using platform::PrintContext;

namespace {

// A view of `pages` pages, each showing "PAGE n" in twips; it records the
// steps the driver takes.
class RecordingView : public platform::PrintableView {
public:
    int pages = 3;
    bool prepareSucceeds = true;
    // Pages count from 1, so the default 0 matches no page and the job runs to its end.
    int stopBeforePage = 0;
    QStringList steps;
    std::vector<CPrintInfo> printed;
    // Only the address matters: OnPreparePrinting puts it into userData and OnBeginPrinting
    // expects the same pointer back, so the driver has to carry the info's contents from one step
    // to the next.
    int data = 42;

    bool OnPreparePrinting(CPrintInfo& info) override {
        steps << "prepare";
        info.maxPage = pages;
        info.numPreviewPages = 2;
        info.userData = &data;
        return prepareSucceeds;
    }
    void OnBeginPrinting(PrintContext&, CPrintInfo& info) override {
        steps << "begin";
        EXPECT_NE(info.printer, nullptr);
        EXPECT_EQ(info.userData, &data);
    }
    void OnPrepareDC(PrintContext& dc, CPrintInfo& info) override {
        steps << QString("dc%1").arg(info.curPage);
        // Set for each page before OnPrint draws there; under this mapping 1440 units are one
        // inch.
        dc.setMapping(PrintContext::Mapping::Twips);
        // This runs before OnPrint of the same page, so stopBeforePage = 3 leaves pages 1 and 2 in
        // the output and no third one.
        if (info.curPage == stopBeforePage)
            info.continuePrinting = false;
    }
    void OnPrint(PrintContext& dc, CPrintInfo& info) override {
        steps << QString("page%1").arg(info.curPage);
        // Keeps a copy, so the tests can still read the flags of each call once printing is over.
        printed.push_back(info);
        // One inch from the top left, by the text's top.
        dc.drawText(1440, 1440, QString("PAGE%1").arg(info.curPage));
    }
    void OnEndPrinting(PrintContext&, CPrintInfo&) override { steps << "end"; }
};

class PrintDriverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString pdf() const { return m_dir.filePath("view.pdf"); }
    // The page labels of the PDF, page by page.
    QStringList pageLabels() const {
        QStringList labels;
        // PDF pages are numbered from 1 here, hence the inclusive upper bound.
        for (int p = 1; p <= testsupport::PdfPageCount(pdf()); ++p)
            labels << testsupport::PdfPageText(pdf(), p).trimmed();
        return labels;
    }
    // With from and to both 0 the range is not narrowed and the whole document comes out.
    void supply(int copies, bool collate, int from = 0, int to = 0) {
        platform::SuppliedPrinter supplied;
        supplied.pdfPath = pdf();
        supplied.copies = copies;
        supplied.collate = collate;
        supplied.fromPage = from;
        supplied.toPage = to;
        const auto answer = platform::supplyPrinter(supplied);
        // The answer is captured by value because it is a local of supply(), gone by the time the
        // driver asks. Logging comes before answering, so an empty m_requests after supply() means
        // that the driver never asked.
        platform::setPrintDialogAnswerer([this, answer](platform::PrintDialogRequest& request) {
            m_requests.push_back(request);
            return answer(request);
        });
    }

    testsupport::PrintDialogScope m_printDialogs;
    QTemporaryDir m_dir;
    std::vector<platform::PrintDialogRequest> m_requests;
};

TEST_F(PrintDriverTest, StepsRunInOrderAndTheDialogOffersTheViewsPages) {
    supply(1, true);
    RecordingView view;
    ASSERT_EQ(platform::PrintView(nullptr, view).result, Result::Printed);
    EXPECT_EQ(view.steps,
              QStringList({"prepare", "begin", "dc1", "page1", "dc2", "page2", "dc3", "page3", "end"}));
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].minPage, 1);
    EXPECT_EQ(m_requests[0].maxPage, 3);
    EXPECT_EQ(pageLabels(), QStringList({"PAGE1", "PAGE2", "PAGE3"}));
    for (const CPrintInfo& info : view.printed)
        EXPECT_FALSE(info.preview);
    // Twips: the label's top left corner an inch from the paper's.
    const auto words = testsupport::PdfPageWords(pdf(), 2);
    // 1440 twips are one inch, or 25.4 mm. Page 2 is measured, so a mapping that held for the
    // first page only would fail here.
    const auto* word = testsupport::FindPdfWord(words, "PAGE2");
    ASSERT_NE(word, nullptr);
    EXPECT_NEAR(word->xMin, 25.4, 0.3);
    EXPECT_NEAR(word->yMin, 25.4, 0.5);
}

TEST_F(PrintDriverTest, PageRangeAndCopiesChooseThePagesThatComeOut) {
    // Copies show up as real pages of the PDF. Two collated copies give 1 2 3 1 2 3, two
    // uncollated ones 1 1 2 2 3 3, and a range is applied before the repetition: 1 to 2 twice
    // gives 1 1 2 2.
    const struct {
        int copies;
        bool collate;
        int from, to;
        QStringList pages;
    } cases[] = {
        {1, true, 2, 3, {"PAGE2", "PAGE3"}},
        {2, true, 0, 0, {"PAGE1", "PAGE2", "PAGE3", "PAGE1", "PAGE2", "PAGE3"}},
        {2, false, 0, 0, {"PAGE1", "PAGE1", "PAGE2", "PAGE2", "PAGE3", "PAGE3"}},
        {2, false, 1, 2, {"PAGE1", "PAGE1", "PAGE2", "PAGE2"}},
    };
    for (const auto& c : cases) {
        supply(c.copies, c.collate, c.from, c.to);
        RecordingView view;
        ASSERT_EQ(platform::PrintView(nullptr, view).result, Result::Printed);
        EXPECT_EQ(pageLabels(), c.pages)
            << c.copies << (c.collate ? " collated " : " ") << c.from << "-" << c.to;
    }
}

TEST_F(PrintDriverTest, NothingIsPrintedWhenPreparationFailsTheDialogIsCancelledOrTheViewStops) {
    // The answerer is ready although preparation fails, so the empty request list proves that a
    // failed OnPreparePrinting ends the job before the dialog.
    supply(1, true);
    RecordingView failing;
    failing.prepareSucceeds = false;
    EXPECT_EQ(platform::PrintView(nullptr, failing).result, Result::NotStarted);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(failing.steps, QStringList{"prepare"});

    platform::setPrintDialogAnswerer(platform::cancelPrintDialogs());
    RecordingView cancelled;
    EXPECT_EQ(platform::PrintView(nullptr, cancelled).result, Result::NotStarted);
    EXPECT_EQ(cancelled.steps, QStringList{"prepare"});
    // Neither the failed nor the cancelled job may leave a file behind, not even a hidden one.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A view that ends the job before page 3 still gets its end step.
    supply(1, true);
    RecordingView stopping;
    stopping.stopBeforePage = 3;
    // Stopping early still counts as Printed, because the pages before the stop are kept.
    EXPECT_EQ(platform::PrintView(nullptr, stopping).result, Result::Printed);
    EXPECT_EQ(stopping.steps.last(), "end");
    EXPECT_EQ(pageLabels(), QStringList({"PAGE1", "PAGE2"}));
}

TEST_F(PrintDriverTest, PreviewPaintsEveryPageTwoSideBySideWithThePreviewFlag) {
    RecordingView view;
    // Starts with a mode other than the expected one, so the check below cannot pass unless the
    // probe has really read the dialog.
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::SinglePageView;
    int previewPages = 0;
    // PrintPreviewView returns only after its modal dialog has closed, so the reading and the
    // closing must happen from a timer that fires inside the dialog's event loop.
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // A tick that comes before the dialog is up finds nothing to cast and leaves the work to
        // the next one, 10 ms later.
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            auto* widget = dialog->findChild<QPrintPreviewWidget*>();
            mode = widget->viewMode();
            previewPages = widget->pageCount();
            dialog->reject();
        }
    });
    probe.start();
    // Rejecting the dialog gives NotStarted even though the view has already painted pages for the
    // preview.
    EXPECT_EQ(platform::PrintPreviewView(nullptr, view).result, Result::NotStarted);
    EXPECT_EQ(previewPages, 3);
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
    ASSERT_FALSE(view.printed.empty());
    for (const CPrintInfo& info : view.printed)
        EXPECT_TRUE(info.preview);
    EXPECT_TRUE(m_requests.empty());
}

} // namespace

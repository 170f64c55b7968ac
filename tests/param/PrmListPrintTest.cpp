// Printing the parameter list from the editor's Print and Print Preview
// commands, as a person does, into a PDF that poppler's tools read back.
#include "CommandIds.h"
#include "ConfigFiles.h"
#include "DocTemplate.h"
#include "Document.h"
#include "ErrorTexts.h"
#include "MainFrame.h"
#include "OnModal.h"
#include "ParaAuthority.h"
#include "PdfTools.h"
#include "PrintDialogScope.h"
#include "PrintDialogs.h"
#include "PrintList.h"
#include "PrmChartEditPage.h"
#include "PrmDataSet.h"
#include "PrmDocTemplate.h"
#include "PrmEditView.h"
#include "TestEnvironment.h"
#include "TovrelApp.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

using testsupport::MessageBoxRecorder;
using testsupport::OnModal;

namespace {

// Runs the program with one new parameter set open and checks what its print commands produce.
// Each test first sets an answerer that stands in for the print dialog, or hooks the real dialog,
// then runs a command and reads the PDF back as page count, text or word positions. The commands
// return only when the job or dialog is finished, so the answers must be in place beforehand and
// the file can be read right after. Printer settings and the two authority flags are shared by the
// whole process, so their order of setting matters.
class ListPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Setting KEEP_PDF in the environment leaves the folder on disk, so the printed pages can
        // be looked at after the run.
        if (qEnvironmentVariableIsSet("KEEP_PDF"))
            dir.setAutoRemove(false);
        ASSERT_TRUE(WriteMainIniInt("FileSerive", "InitialDialog", 0));
        theApp.SetFileKind(0);
        theApp.AddDocTemplate(MakePrmDocTemplate());
        ASSERT_TRUE(theApp.InitInstance({}));
        frame = theApp.GetMainWnd();
        ASSERT_NE(frame, nullptr);
        // Every parameter is listed.
        g_bParaAuthority1 = true;
        g_bParaAuthority2 = true;
        CUieDocument* document = theApp.GetDocTemplates().front()->OpenDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        QApplication::processEvents();
        view = qobject_cast<CPrmEditView*>(document->GetViews().front());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        theApp.ExitInstance();
        g_bParaAuthority1 = false;
        g_bParaAuthority2 = false;
    }
    QString pdf() const { return dir.filePath("list.pdf"); }

    // The labels "P1.01" of the set's entries the list holds, as the library lists them.
    QStringList ListedLabels() {
        auto list = std::make_unique<SPrintList>();
        EXPECT_EQ(makePrintList(view->GetDataSet()->Record(), list.get(), 1, 1, 0, 0, 100), 0);
        QStringList labels;
        for (int n = 1; n <= list->lineCount; ++n)
            if (list->lines[n][0] == 'P' && list->lines[n][2] == '.')
                labels << QString::fromUtf8(list->lines[n]).section(QLatin1Char(' '), 0, 0);
        return labels;
    }

    testsupport::TempProgramFolder folder;
    testsupport::PrintDialogScope printDialogs;
    QTemporaryDir dir;
    CMainFrame* frame = nullptr;
    CPrmEditView* view = nullptr;
};

TEST_F(ListPrint, PrintCommandPrintsEveryParameterOnceWithHeaderAndPageNumbers) {
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = pdf();
    QPrinter a4;
    a4.setPageLayout(QPageLayout(supplied.pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Millimeter));
    // Stored before the command runs, so the job is laid out for A4 without margins from the start
    // and the page count offered in the dialog can match the printed one.
    platform::storePrinterSettings(a4);
    int dialogs = 0;
    int offeredLast = 0;
    const auto answer = platform::supplyPrinter(supplied);
    // Wraps the supplied answer to count the dialogs and note the last page offered; the answer
    // itself still chooses the PDF.
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest& request) {
        ++dialogs;
        offeredLast = request.maxPage;
        return answer(request);
    });
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
    ASSERT_EQ(dialogs, 1);

    const int pages = testsupport::PdfPageCount(pdf());
    ASSERT_GE(pages, 3) << "a whole set takes more than two A4 pages";
    EXPECT_EQ(offeredLast, pages) << "the dialog offers the pages the walk cut";
    const QString first = testsupport::PdfPageText(pdf(), 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Parameter list: "))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Printed with Quillmark parameter editor")));
    EXPECT_TRUE(first.contains(QStringLiteral("Set: "))) << first.toStdString();

    std::map<QString, int> printed;
    // The label has to stand at the start of a trimmed line, as in "P1.01 ...". A label mentioned
    // inside another parameter's text is therefore not counted as a second print.
    const QRegularExpression label(QStringLiteral("^P\\d\\.\\d\\d\\b"));
    for (int p = 1; p <= pages; ++p) {
        const QString text = testsupport::PdfPageText(pdf(), p);
        EXPECT_TRUE(text.contains(QStringLiteral("%1 / %2").arg(p).arg(pages))) << "footer of page " << p;
        // Compares two truth values: the heading must be on page 1 and must be missing from every
        // later page.
        EXPECT_EQ(text.contains(QStringLiteral("Parameter list: ")), p == 1) << p;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (const auto m = label.match(line.trimmed()); m.hasMatch())
                ++printed[m.captured()];
    }
    const QStringList listed = ListedLabels();
    ASSERT_FALSE(listed.isEmpty());
    // Has to come before the loop, because printed[l] adds a zero entry for a label that is
    // missing and would change the size. Equal sizes rule out labels that are printed but not
    // listed; the loop then rules out missing and repeated ones.
    EXPECT_EQ(printed.size(), static_cast<std::size_t>(listed.size()));
    for (const QString& l : listed)
        EXPECT_EQ(printed[l], 1) << l.toStdString() << " printed " << printed[l] << " times";
}

// Print Setup chooses A5 and the print answer leaves the paper alone, so A5 in the finished PDF
// can only have come through the stored settings.
TEST_F(ListPrint, PrintSetupPaperIsTheNextJobsPaper) {
    platform::SuppliedPrinter setup;
    setup.pdfPath = dir.filePath("setup.pdf");
    setup.pageSize = QPageSize(QPageSize::A5);
    platform::setPrintDialogAnswerer(platform::supplyPrinter(setup));
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrintSetup));

    // The print dialog only names the file: the paper is Print Setup's.
    platform::setPrintDialogAnswerer([this](platform::PrintDialogRequest& request) {
        request.printer->setOutputFormat(QPrinter::PdfFormat);
        request.printer->setOutputFileName(pdf());
        return true;
    });
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
    EXPECT_TRUE(testsupport::PdfInfoField(pdf(), QStringLiteral("Page size")).contains(QStringLiteral("A5")))
        << testsupport::PdfInfoField(pdf(), QStringLiteral("Page size")).toStdString();
    const int pages = testsupport::PdfPageCount(pdf());
    // One arg() call fills both places marked %1, so with 7 pages the last page must read "7 / 7".
    EXPECT_TRUE(testsupport::PdfPageText(pdf(), pages).contains(QStringLiteral("%1 / %1").arg(pages)));
}

// The list is built for the paper's width before any dialog opens, so a width of 20 mm fails
// early. Both commands must then show one box and stop: no print dialog, no preview, no file.
TEST_F(ListPrint, AListTheLibraryRefusesShowsItsErrorAndNoDialog) {
    // A paper too narrow for the list's columns.
    QPrinter narrow;
    narrow.setPageLayout(QPageLayout(QPageSize(QSizeF(20, 150), QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    platform::storePrinterSettings(narrow);
    int dialogs = 0;
    platform::setPrintDialogAnswerer([&](platform::PrintDialogRequest&) {
        ++dialogs;
        return false;
    });
    for (const int command : {cmd::FilePrint, cmd::FilePrintPreview}) {
        SCOPED_TRACE(command);
        // Created anew for each command, so each count starts at zero.
        MessageBoxRecorder boxes;
        bool previewShown = false;
        // Rejects a preview that opens against expectation, so the test fails on the flag instead
        // of hanging in a modal dialog.
        OnModal<QPrintPreviewDialog> preview([&](QPrintPreviewDialog& dialog) {
            previewShown = true;
            dialog.reject();
        });
        ASSERT_TRUE(testsupport::RunCommand(*frame, command));
        QApplication::processEvents();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        char text[256] = {};
        // The expected words are fetched by error number from the program's own texts, so a
        // changed wording does not break the test.
        ASSERT_EQ(getErrorText(-13, sizeof text, text), 0);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromUtf8(text)))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(previewShown);
    }
    EXPECT_FALSE(QFile::exists(pdf()));
}

// Closing the preview must leave the program able to print. The second job would show it if state
// from the preview were still in the way.
TEST_F(ListPrint, PreviewOpensWithTheListAndCloses) {
    bool shown = false;
    OnModal<QPrintPreviewDialog> preview([&](QPrintPreviewDialog& dialog) {
        shown = dialog.isVisible();
        dialog.reject();
    });
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrintPreview));
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The job's list is gone with the preview: a print after it starts afresh.
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = pdf();
    platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
    EXPECT_GE(testsupport::PdfPageCount(pdf()), 2);
}

} // namespace

namespace {

TEST_F(ListPrint, TheChartPagesPrintCommandPrintsTheList) {
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = pdf();
    platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    ASSERT_NE(view->ChartPage(), nullptr);
    // The command goes to the chart page itself, not through the frame as in the other tests; true
    // means the page handled it.
    EXPECT_TRUE(view->ChartPage()->OnCmdMsg(11023));
    ASSERT_TRUE(QFile::exists(pdf()));
    EXPECT_TRUE(testsupport::PdfPageText(pdf(), 1).contains(QStringLiteral("Parameter list: ")));
}

} // namespace

namespace {

// The right edge (mm) of the word of the line starting with `label` that ends
// closest to `x`.
double ValueEdge(const std::vector<testsupport::PdfWord>& words, const QString& label, double x) {
    const testsupport::PdfWord* start = testsupport::FindPdfWord(words, label);
    if (!start)
        return -1;
    double best = -1;
    for (const auto& w : words)
        if (std::abs(w.yMin - start->yMin) < 0.5 && (best < 0 || std::abs(w.xMax - x) < std::abs(best - x)))
            best = w.xMax;
    return best;
}

// The two names are written straight into the record before printing. Padding has to count display
// columns: the Chinese name has 12 bytes and 4 characters but is 8 columns wide, so counting bytes
// or characters would shift its value sideways. Both values must end where the heading ends,
// within 0.3 mm.
TEST_F(ListPrint, AChineseNameKeepsTheValueColumnInPlace) {
    SPrdPara_Data& record = *view->GetDataSet()->Record();
    // Four Chinese characters take eight columns.
    std::strcpy(record.entries[0].name, "\xe9\x80\x9f\xe5\xba\xa6\xe6\x8c\x87\xe4\xbb\xa4");
    std::strcpy(record.entries[1].name, "Speed command");
    platform::SuppliedPrinter supplied;
    supplied.pdfPath = pdf();
    platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
    const auto words = testsupport::PdfPageWords(pdf(), 1);
    const testsupport::PdfWord* heading = testsupport::FindPdfWord(words, QStringLiteral("Value"));
    ASSERT_NE(heading, nullptr);
    // Builds the label as printed, with the number padded to two digits: group 1 and number 1 give
    // "P1.01".
    const auto label = [&](int i) {
        return QStringLiteral("P%1.%2")
            .arg(record.entries[i].group)
            .arg(record.entries[i].number, 2, 10, QChar('0'));
    };
    EXPECT_NEAR(ValueEdge(words, label(0), heading->xMax), heading->xMax, 0.3);
    EXPECT_NEAR(ValueEdge(words, label(1), heading->xMax), heading->xMax, 0.3);
    // Long range texts fill the line up to the right rule (8 mm in from the
    // A4 edge), and no further.
    double right = 0;
    // The limits on height leave out the header and footer, whose words could reach further right
    // than the list's own.
    for (const auto& w : words)
        if (w.yMin > 30 && w.yMax < 280)
            right = std::max(right, w.xMax);
    EXPECT_GT(right, 185.0);
    // 210 mm of A4 width less 8 mm is 202. The lower limit of 185 shows that long texts really use
    // the line and are not cut far too early.
    EXPECT_LT(right, 202.0);
}

// A printer whose PDF cannot be written (a folder that is a regular file, a
// folder that does not exist: refused to root too) is told once, as a
// failure naming the file, and leaves no file behind.
TEST_F(ListPrint, APrintThatCannotStartSaysSoOnceAndWritesNothing) {
    QFile plain(dir.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& path : {dir.filePath("plain.txt/list.pdf"), dir.filePath("missing/list.pdf")}) {
        SCOPED_TRACE(path.toStdString());
        platform::SuppliedPrinter supplied;
        supplied.pdfPath = path;
        platform::setPrintDialogAnswerer(platform::supplyPrinter(supplied));
        MessageBoxRecorder boxes;
        ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("could not be printed")))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(path)) << boxes.Boxes()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Hidden files are included, so a temporary file left behind by the failed job would be
    // noticed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain.txt"});
}

// The real print dialog, on a machine with or without printers, offers a PDF
// file; choosing it and typing a file name prints every page there.
TEST_F(ListPrint, ThePrintDialogOffersAPdfFileThatGetsThePages) {
    bool offered = false;
    OnModal<QPrintDialog> answer([&](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QPushButton* print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        const int pdfEntry = printers ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains) : -1;
        offered = pdfEntry >= 0;
        // The PDF entry is chosen before the file name field is examined, because whether that
        // field is enabled can depend on the chosen printer.
        if (offered)
            printers->setCurrentIndex(pdfEntry);
        if (!offered || !fileName || !fileName->isEnabled() || !print) {
            // A fatal check would leave this handler before reject() and keep the modal dialog
            // open, so the failure is only recorded here.
            ADD_FAILURE() << "the dialog has no PDF file to choose and name";
            dialog.reject();
            return;
        }
        // The field may already hold a proposed name, and typed keys would be added to it.
        fileName->clear();
        QTest::keyClicks(fileName, pdf());
        QTest::mouseClick(print, Qt::LeftButton);
    });
    MessageBoxRecorder boxes;
    ASSERT_TRUE(testsupport::RunCommand(*frame, cmd::FilePrint));
    ASSERT_TRUE(answer.Done());
    ASSERT_TRUE(offered) << "the printer list has no PDF file";
    EXPECT_TRUE(boxes.Boxes().empty());
    const int pages = testsupport::PdfPageCount(pdf());
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(testsupport::PdfPageText(pdf(), 1).contains(QStringLiteral("Parameter list: ")));
    EXPECT_TRUE(testsupport::PdfPageText(pdf(), pages).contains(QStringLiteral("%1 / %1").arg(pages)));
}

} // namespace

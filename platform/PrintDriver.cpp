/*
 * Takes a view through a print job or a preview, with one page loop shared by both. PrintView asks
 * the view, then the user, redirects file output, renders, and commits once the painter has closed
 * without error. PrintPreviewView gives Qt a callback that renders the pages again whenever the
 * preview asks for them. A declined or cancelled job stays NotStarted.
 */
#include "PrintDriver.h"

#include "PrintDialogs.h"
#include "PrintOutputFile.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <vector>

namespace platform {
namespace {

// The pages of a job in the order they come out.
std::vector<int> pageOrder(int from, int to, int copies, bool collate) {
    // Pages 1 to 2 in two copies come out as 1 2 1 2 when collated and as 1 1 2 2 otherwise. The
    // list is empty when from is above to.
    std::vector<int> pages;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                pages.push_back(p);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                pages.push_back(p);
    }
    return pages;
}

// Runs begin, the pages and end on a painter that is already open. Returns
// false when the printer refused a page.
bool renderPages(QPrinter& printer, QPainter& painter, PrintableView& view, CPrintInfo& info, int copies,
                 bool collate) {
    info.printer = &printer;
    PrintContext dc(painter, PrintContext::Mapping::TenthMillimetre);
    view.OnBeginPrinting(dc, info);
    // Read after OnBeginPrinting, which may still set the last page. With none set the bound is
    // 32767, and the view ends the job earlier through continuePrinting.
    int from = info.minPage;
    int to = info.maxPage > 0 ? info.maxPage : 0x7FFF;
    if (!info.preview && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The user's range can only narrow the view's: pages 1 to 10 with a choice of 3 to 20
        // print 3 to 10.
        from = std::max(from, printer.fromPage());
        to = std::min(to, printer.toPage());
    }
    bool ok = true;
    bool first = true;
    for (int page : pageOrder(from, to, copies, collate)) {
        info.curPage = page;
        view.OnPrepareDC(dc, info);
        // Tested before newPage, so that ending the job here leaves no blank sheet behind.
        if (!info.continuePrinting)
            break;
        // An open painter already stands on the first page, so a new one is requested only between
        // pages.
        if (!first && !printer.newPage()) {
            ok = false;
            break;
        }
        first = false;
        painter.save();
        view.OnPrint(dc, info);
        painter.restore();
    }
    // Runs after a refused page too, so the view can release what it set up in OnBeginPrinting.
    view.OnEndPrinting(dc, info);
    info.printer = nullptr;
    return ok;
}

} // namespace

namespace {
// Where a printer's output goes, for the message of a failed job.
QString printTarget(const QPrinter& printer) {
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}
} // namespace

PrintOutcome PrintView(QWidget* owner, PrintableView& view) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(info))
        return {};
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogRequest request;
    request.printer = &printer;
    request.minPage = info.minPage;
    request.maxPage = info.maxPage;
    if (!runPrintDialog(owner, request))
        return {};

    // Taken before redirect changes the output name, so that the outcome names the chosen file and
    // not the partial one.
    const PrintOutcome failed{PrintOutcome::Result::Failed, printTarget(printer)};
    // A printer that makes its own copies gets them; otherwise they are
    // produced here.
    int copies = 1;
    bool collate = true;
    if (!printer.supportsMultipleCopies()) {
        copies = std::max(1, printer.copyCount());
        collate = printer.collateCopies();
        printer.setCopyCount(1);
    }
    PrintOutputFile output;
    if (!output.redirect(printer))
        return failed;
    QPainter painter;
    if (!painter.begin(&printer))
        return failed;
    if (!renderPages(printer, painter, view, info, copies, collate)) {
        printer.abort();
        painter.end();
        return failed;
    }
    // Closing the painter completes the file, so commit has to follow it. If closing fails, commit
    // is skipped and the destructor of output removes the partial file.
    if (!painter.end() || !output.commit())
        return failed;
    return {PrintOutcome::Result::Printed, failed.target};
}

PrintOutcome PrintPreviewView(QWidget* owner, PrintableView& view) {
    CPrintInfo info;
    info.preview = true;
    if (!view.OnPreparePrinting(info))
        return {};
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterSettings(printer);
    QPrintPreviewDialog dialog(&printer, owner);
    PrintOutcome outcome;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // Each rendering gets its own copy, so a page count or a cleared continuePrinting does not
        // carry over into the next.
        CPrintInfo pageInfo = info;
        QPainter painter;
        bool ok = painter.begin(target);
        if (ok) {
            ok = renderPages(*target, painter, view, pageInfo, 1, true);
            ok = painter.end() && ok;
        }
        if (!ok)
            outcome = {PrintOutcome::Result::Failed, printTarget(*target)};
    });
    if (info.numPreviewPages == 2)
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
            widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
    // The preview closes accepted once it has printed.
    if (dialog.exec() == QDialog::Accepted && !outcome.failed())
        outcome = {PrintOutcome::Result::Printed, printTarget(printer)};
    return outcome;
}

} // namespace platform

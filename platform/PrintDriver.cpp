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
    int from = info.minPage;
    int to = info.maxPage > 0 ? info.maxPage : 0x7FFF;
    if (!info.preview && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(from, printer.fromPage());
        to = std::min(to, printer.toPage());
    }
    bool ok = true;
    bool first = true;
    for (int page : pageOrder(from, to, copies, collate)) {
        info.curPage = page;
        view.OnPrepareDC(dc, info);
        if (!info.continuePrinting)
            break;
        if (!first && !printer.newPage()) {
            ok = false;
            break;
        }
        first = false;
        painter.save();
        view.OnPrint(dc, info);
        painter.restore();
    }
    view.OnEndPrinting(dc, info);
    info.printer = nullptr;
    return ok;
}

} // namespace

bool PrintView(QWidget* owner, PrintableView& view) {
    CPrintInfo info;
    if (!view.OnPreparePrinting(info))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogRequest request;
    request.printer = &printer;
    request.minPage = info.minPage;
    request.maxPage = info.maxPage;
    if (!runPrintDialog(owner, request))
        return false;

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
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    if (!renderPages(printer, painter, view, info, copies, collate)) {
        printer.abort();
        painter.end();
        return false;
    }
    return painter.end() && output.commit();
}

void PrintPreviewView(QWidget* owner, PrintableView& view) {
    CPrintInfo info;
    info.preview = true;
    if (!view.OnPreparePrinting(info))
        return;
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterSettings(printer);
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        CPrintInfo pageInfo = info;
        QPainter painter;
        if (!painter.begin(target))
            return;
        renderPages(*target, painter, view, pageInfo, 1, true);
        painter.end();
    });
    if (info.numPreviewPages == 2)
        if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
            widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
    dialog.exec();
}

} // namespace platform

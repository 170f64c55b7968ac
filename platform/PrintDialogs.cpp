/*
 * Keeps one set of printer settings for the process and runs the print and setup dialogs from it.
 * Both run functions load the settings into a printer, then hand it to the installed answerer or,
 * without one, to the Qt dialog. runPrintSetup stores the result when accepted, whereas
 * runPrintDialog leaves the stored settings alone.
 */
#include "PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <mutex>
#include <optional>

namespace platform {
namespace {
// Guards both the answerer and the settings. It is not recursive, so nothing that takes it may be
// called while it is held.
std::mutex g_mutex;
PrintDialogAnswerer g_answerer;

// The settings Print Setup leaves; unset until it has run once, so a job
// starts from the system's default printer and paper.
struct StoredSettings {
    QString printerName;
    QPageLayout layout;
};
std::optional<StoredSettings> g_settings;

// Returns a copy, so that the answerer runs after the lock is released and may itself call the
// functions here that take it.
PrintDialogAnswerer currentAnswerer() {
    std::lock_guard lock(g_mutex);
    return g_answerer;
}
} // namespace

void applyPrinterSettings(QPrinter& printer) {
    std::lock_guard lock(g_mutex);
    if (!g_settings)
        return;
    // Naming a valid printer turns a QPrinter back to native output, so one set to write PDF keeps
    // its format. An empty name is skipped because it would switch the printer to PDF.
    if (!g_settings->printerName.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(g_settings->printerName);
    printer.setPageLayout(g_settings->layout);
}

void storePrinterSettings(const QPrinter& printer) {
    std::lock_guard lock(g_mutex);
    // A PDF printer is stored with an empty name, so later jobs take over its page layout but not
    // a printer.
    g_settings =
        StoredSettings{printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString(),
                       printer.pageLayout()};
}

void resetPrinterSettings() {
    std::lock_guard lock(g_mutex);
    g_settings.reset();
}

PrintDialogAnswerer setPrintDialogAnswerer(PrintDialogAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    std::swap(g_answerer, answerer);
    return answerer;
}

bool runPrintDialog(QWidget* owner, PrintDialogRequest& request) {
    request.kind = PrintDialogRequest::Kind::Print;
    request.owner = owner;
    QPrinter& printer = *request.printer;
    applyPrinterSettings(printer);
    // Copies, collation and range are not stored settings. They are reset before the answerer or
    // dialog sees the printer, which may then change them.
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    if (request.maxPage > 0)
        printer.setFromTo(0, 0);
    if (auto answerer = currentAnswerer())
        return answerer(request);

    QPrintDialog dialog(&printer, owner);
    // Printing to a PDF file is always offered: a machine without a printer
    // prints that way.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (request.maxPage > 0) {
        options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setMinMax(request.minPage, request.maxPage);
    }
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

bool runPrintSetup(QWidget* owner) {
    // The changes go to a local printer, so cancelling drops them with it.
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterSettings(printer);
    PrintDialogRequest request;
    request.kind = PrintDialogRequest::Kind::Setup;
    request.printer = &printer;
    request.owner = owner;
    bool accepted = false;
    if (auto answerer = currentAnswerer()) {
        accepted = answerer(request);
    } else {
        QPageSetupDialog dialog(&printer, owner);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        storePrinterSettings(printer);
    return accepted;
}

PrintDialogAnswerer supplyPrinter(SuppliedPrinter supplied) {
    // The settings are captured by value, so the answerer can outlive this call and serve several
    // dialogs.
    return [supplied](PrintDialogRequest& request) {
        QPrinter& printer = *request.printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(supplied.pdfPath);
        printer.setPageLayout(QPageLayout(supplied.pageSize, supplied.orientation, QMarginsF(0, 0, 0, 0),
                                          QPageLayout::Millimeter));
        printer.setFullPage(false);
        if (request.kind == PrintDialogRequest::Kind::Print) {
            printer.setCopyCount(supplied.copies);
            printer.setCollateCopies(supplied.collate);
            // With fromPage 2 and toPage 3, a request whose maxPage is 0 keeps the range it came
            // with, because it offers no pages to choose from.
            if (request.maxPage > 0 && supplied.fromPage > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(supplied.fromPage, supplied.toPage);
            }
        }
        return true;
    };
}

PrintDialogAnswerer cancelPrintDialogs() {
    return [](PrintDialogRequest&) { return false; };
}

} // namespace platform

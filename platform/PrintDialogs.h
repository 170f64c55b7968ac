// The printer settings every job starts from, and the dialogs that choose a
// printer. Print Setup changes the settings; a print dialog starts from them.
// Tests install an answerer that receives each dialog in place of the user:
// it configures the printer it is handed (a PDF file, a page size, copies,
// collation) and accepts, or answers "cancelled", so no test opens a dialog.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// Copies the stored settings (printer, paper, orientation, margins) into a
// printer; storePrinterSettings takes them back from one Print Setup changed.
void applyPrinterSettings(QPrinter& printer);
void storePrinterSettings(const QPrinter& printer);
// Back to the system's default printer and its paper.
void resetPrinterSettings();

struct PrintDialogRequest {
    enum class Kind { Print, Setup };
    Kind kind = Kind::Print;
    // The printer the dialog configures; the job prints on it when accepted.
    QPrinter* printer = nullptr;
    // The pages the user may choose from; 0 and 0 offer no page range.
    int minPage = 0;
    int maxPage = 0;
    // The window that owns the dialog; the run functions fill it in.
    QWidget* owner = nullptr;
};

// Returns true when the dialog was accepted.
using PrintDialogAnswerer = std::function<bool(PrintDialogRequest&)>;

// Replaces the user for every following print dialog; an empty function
// restores the real dialogs. Returns the previous answerer.
PrintDialogAnswerer setPrintDialogAnswerer(PrintDialogAnswerer answerer);

// The print dialog: printing to a PDF file offered, collation offered and
// on, one copy, no selection; the page range when the request gives one. The printer starts from the stored
// settings. Returns true when the user chose to print.
bool runPrintDialog(QWidget* owner, PrintDialogRequest& request);

// Print Setup: the paper and orientation of the stored settings; accepted
// changes become the settings of every later job.
bool runPrintSetup(QWidget* owner);

// A printer the tests hand to every dialog: PDF output to a file, a page of
// the given size without margins, copies and collation.
struct SuppliedPrinter {
    QString pdfPath;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool collate = true;
    // For a print dialog that offers a page range: print only fromPage..toPage
    // (0 and 0: all pages).
    int fromPage = 0;
    int toPage = 0;
};
PrintDialogAnswerer supplyPrinter(SuppliedPrinter printer);
// An answerer that cancels every dialog.
PrintDialogAnswerer cancelPrintDialogs();

} // namespace platform

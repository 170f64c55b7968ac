// Printing a view: the print dialog with the page range and copies, or the
// preview, then the view's steps in order: prepare, begin, for every page
// prepare the surface and print it, end.
#pragma once

#include "PrintContext.h"

#include <QString>

class QPrinter;
class QWidget;

namespace platform {

// What a job tells the view and the view tells the job.
struct CPrintInfo {
    int minPage = 1;
    // The last page; the view sets it (in OnPreparePrinting or
    // OnBeginPrinting). 0 leaves the end to continuePrinting.
    int maxPage = 0;
    int curPage = 1;
    bool preview = false;
    // Pages the preview shows side by side (1 or 2).
    int numPreviewPages = 1;
    // OnPrepareDC clears it to end the job before the current page.
    bool continuePrinting = true;
    // The view's own data for the job (its print list).
    void* userData = nullptr;
    // The printer of the job, valid from OnBeginPrinting to OnEndPrinting.
    QPrinter* printer = nullptr;
};

class PrintableView {
public:
    virtual ~PrintableView() = default;
    // Before any dialog; false ends the print command with nothing asked.
    virtual bool OnPreparePrinting(CPrintInfo& info) = 0;
    virtual void OnBeginPrinting(PrintContext& dc, CPrintInfo& info) {
        (void)dc;
        (void)info;
    }
    // Before each page: the mapping and font the page is drawn with.
    virtual void OnPrepareDC(PrintContext& dc, CPrintInfo& info) {
        (void)dc;
        (void)info;
    }
    virtual void OnPrint(PrintContext& dc, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(PrintContext& dc, CPrintInfo& info) {
        (void)dc;
        (void)info;
    }
};

// How a print command ended. A job that failed tells the caller where it
// was going, so the user can be told what could not be printed.
struct PrintOutcome {
    enum class Result {
        Printed,    // the job reached the printer (or its file) whole
        NotStarted, // the view declined or the user cancelled the dialog
        Failed,     // the output could not be opened, or the job broke off
    };
    Result result = Result::NotStarted;
    // The file the job was writing, else the printer's name.
    QString target;
    bool failed() const { return result == Result::Failed; }
};

// The print command: the dialog offers pages minPage..maxPage and copies;
// copies a printer cannot make itself are made here, collated or not. File
// output appears only when the job printed whole.
PrintOutcome PrintView(QWidget* owner, PrintableView& view);

// The preview command: a modal preview of every page; a view that asks for
// two preview pages gets them side by side as facing pages (Qt's preview
// puts page 1 alone on the right, then 2 and 3, ...). It may print from
// there: the outcome is that print's (NotStarted when nothing was printed).
PrintOutcome PrintPreviewView(QWidget* owner, PrintableView& view);

} // namespace platform

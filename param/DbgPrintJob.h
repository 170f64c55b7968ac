// One print job of the line-report engines: asks for a printer, shows the
// cancel window, produces the copies page by page (collated or not) and
// either finishes the output or leaves none. The printer's own copy count is
// set to 1 so that copies are made here, page by page, as the engines ask.
// One job runs at a time in the whole program.
#pragma once

#include "DbgPrintLayout.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace platform {
class PrintContext;
}

struct DbgPrintJob {
    QWidget* owner = nullptr;
    QString documentName;
    // Body lines announced; the layout on the chosen printer follows from it.
    int lineCount = 0;
    // Draws one page; `pump` processes events and returns false once the
    // user has cancelled. Returns false when the page failed or was cancelled.
    std::function<bool(platform::PrintContext&, int page, const std::function<bool()>& pump)> printPage;

    // Set when the job starts on a printer: its time and page layout.
    QDateTime printTime;
    DbgPrintLayout layout;
};

// Runs the job with the owner disabled; true when it reached the printer (or its file) whole. A
// cancelled dialog, a cancelled or failed job or a job while another runs
// gives false and no output; a job that could not start or broke off says so
// in a message: file output goes to a temporary file in the
// same folder that is renamed over the target only at the end.
bool RunDbgPrintJob(DbgPrintJob& job);

// True while a job runs.
bool IsDbgPrintJobRunning();

/*
 * Runs one print job from the dialog to the finished output. The order is fixed: the printer's
 * settings are read and the output redirected before painting begins, and the layout is measured
 * on the open painter because it gives the page count. Pages are then drawn through job.printPage,
 * which calls pump so that the cancel window can react. Local guard objects restore the owner and
 * the running flag on every return.
 */
#include "DbgPrintJob.h"

#include "PrintCommands.h"
#include "PrintContext.h"
#include "PrintDialogs.h"
#include "PrintOutputFile.h"
#include "ui_DPrintAbort.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QWindow>

#include <memory>

namespace {
bool g_jobRunning = false;

// The small modeless window whose Cancel ends the job. It is a window of its
// own, not the owner's child, so it stays usable while the owner is disabled.
class PrintCancelWindow : public QWidget {
public:
    // The native window must be created first, since windowHandle() is null before that and could
    // not take a transient parent.
    explicit PrintCancelWindow(QWidget* owner) : QWidget(nullptr, Qt::Dialog) {
        m_ui.setupUi(this);
        // The job holds this window in a unique_ptr, so closing it must not delete it as well.
        setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_ui.c2, &QPushButton::clicked, this, [this] {
            m_cancelled = true;
            hide();
        });
        if (owner && owner->window()->windowHandle()) {
            create();
            windowHandle()->setTransientParent(owner->window()->windowHandle());
        }
    }
    bool cancelled() const { return m_cancelled; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            m_ui.c2->click();
        else
            QWidget::keyPressEvent(event);
    }
    // Closing the window counts as Cancel; the job notices at its next pump.
    void closeEvent(QCloseEvent* event) override {
        m_cancelled = true;
        QWidget::closeEvent(event);
    }

private:
    Ui::DPrintAbort m_ui;
    bool m_cancelled = false;
};

// The owner is disabled for the job and enabled again however it ends.
struct DisabledOwner {
    explicit DisabledOwner(QWidget* owner) : m_owner(owner) {
        if (m_owner)
            m_owner->setEnabled(false);
    }
    ~DisabledOwner() {
        if (m_owner)
            m_owner->setEnabled(true);
    }
    // Becomes null if the owner is destroyed while events are processed, so the destructor does
    // not touch a dead widget.
    QPointer<QWidget> m_owner;
};

struct RunningFlag {
    RunningFlag() { g_jobRunning = true; }
    ~RunningFlag() { g_jobRunning = false; }
};
} // namespace

bool IsDbgPrintJobRunning() {
    return g_jobRunning;
}

bool RunDbgPrintJob(DbgPrintJob& job) {
    // Events processed by pump can lead back here during a job; the second call ends without a
    // dialog.
    if (g_jobRunning)
        return false;
    RunningFlag running;
    DisabledOwner disabled(job.owner);

    QPrinter printer(QPrinter::HighResolution);
    platform::PrintDialogRequest request;
    request.printer = &printer;
    if (!platform::runPrintDialog(job.owner, request))
        return false;

    // Both settings are read before the printer's count is set to 1, or the number of copies
    // chosen in the dialog would be lost.
    const int copies = std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    printer.setCopyCount(1);
    printer.setDocName(job.documentName);

    const QString target =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const auto fail = [&target] {
        ShowPrintFailedMessage(target);
        return false;
    };
    platform::PrintOutputFile output;
    if (!output.redirect(printer))
        return fail();

    QPainter painter;
    if (!painter.begin(&printer))
        return fail();
    platform::PrintContext dc(painter, platform::PrintContext::Mapping::TenthMillimetre);
    job.printTime = QDateTime::currentDateTime();
    job.layout = MeasureDbgPrintLayout(dc, job.lineCount);
    const int pages = job.layout.P;

    auto cancelWindow = std::make_unique<PrintCancelWindow>(job.owner);
    cancelWindow->show();
    cancelWindow->findChild<QPushButton*>("c2")->setFocus();
    const std::function<bool()> pump = [&] {
        QApplication::processEvents();
        return !cancelWindow->cancelled();
    };

    bool ok = pump();
    bool first = true;
    const auto producePage = [&](int page) {
        if (!ok)
            return;
        // The painter's begin already opened the first page, so newPage is called only from the
        // second on.
        if (!first && !printer.newPage()) {
            ok = false;
            return;
        }
        first = false;
        ok = job.printPage(dc, page, pump) && pump();
    };
    // Two copies of three pages come out as 1 2 3 1 2 3 when collated, else as 1 1 2 2 3 3.
    if (collate) {
        for (int copy = 0; copy < copies && ok; ++copy)
            for (int page = 1; page <= pages && ok; ++page)
                producePage(page);
    } else {
        for (int page = 1; page <= pages && ok; ++page)
            for (int copy = 0; copy < copies && ok; ++copy)
                producePage(page);
    }
    // Read before the window is destroyed, because it decides below whether the user sees a
    // failure message: a cancelled job ends silently.
    const bool cancelled = cancelWindow->cancelled();
    cancelWindow.reset();

    if (!ok) {
        printer.abort();
        painter.end();
        return cancelled ? false : fail();
    }
    // The output is committed only after the painter has ended successfully; if either step fails,
    // the message is shown.
    return (painter.end() && output.commit()) || fail();
}

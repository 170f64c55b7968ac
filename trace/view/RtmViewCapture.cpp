// The trace view's side of the capture control: the form's start/stop
// button, and what the capture asks of its host.
#include "RtmCapture.h"
#include "RtmGraph.h"
#include "RtmMeasure.h"
#include "RtmScrollBars.h"
#include "RtmView.h"
#include "TovrelApp.h"

#include "PlotCtrl.h"
#include "ui_D10373.h"

// Builds the capture object from the form's controls and forwards the start button and both
// start/stop calls to it, so CreateCapture has to run before any of them. The other methods work
// in the opposite direction: they carry out on the view what the capture asks for, namely drive
// confirmation, cursor reset, plot binding, pending graph changes and the display of a sample.
void CRtmView::CreateCapture() {
    SRtmCaptureControls controls;
    controls.start = m_ui->c13088;
    controls.settings = m_ui->c13092;
    controls.realTime = m_ui->c2631;
    controls.triggered = m_ui->c2632;
    controls.status = m_ui->c13089;
    controls.timeBar = m_ui->c11446;
    controls.cursorBar = m_ui->c11815;
    controls.levelBar = m_ui->c2774;
    m_capture = std::make_unique<CRtmCapture>(*this, controls);
    connect(m_ui->c13088, &QPushButton::clicked, this, [this] { m_capture->OnStartStop(); });
}

int CRtmView::StartStopRealTimeTrace(bool paramsOnly) {
    return m_capture->StartStopRealTimeTrace(paramsOnly);
}

int CRtmView::StartStopTriggeredTrace(bool paramsOnly) {
    return m_capture->StartStopTriggeredTrace(paramsOnly);
}

bool CRtmView::ConfirmCaptureDriveUse() {
    CMainFrame* frame = theApp.GetMainWnd();
    // With no main window there is nobody to ask, and the capture may go ahead.
    return frame == nullptr || frame->ConfirmOtherDriveUse(GetDocument());
}

void CRtmView::ResetCaptureMeasurement() {
    m_measure->ResetCursors();
}

void CRtmView::BindCapturePlot(bool triggered) {
    if (!triggered) {
        BindPlot(false, false);
        return;
    }
    // The bank buffer holds the gap marks of a real-time capture.
    m_session.bankBuffCache = nullptr;
    Plot().SetBankData(nullptr);
    BindPlot(true, false);
}

void CRtmView::ApplyPendingGraphChange() {
    if (m_graph->GetChangedFlag())
        ReapplyDisplay();
}

// The index counts samples from 0; a finished triggered capture passes 0 to put the bar and the
// readouts on its first sample.
void CRtmView::ShowCaptureSample(int index) {
    m_scrollBars->ShowCursorBarAt(index);
    UpdateMeasureValues(index, 1);
}

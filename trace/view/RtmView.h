// The trace window: the plot with its cursor, time and level bars, the tab
// control with the graph page and the measurement page, the eight channel
// labels with their line samples, the mode picture, the capture buttons and
// the station selector, on the form of template 10373 inside a scroll area,
// so a small window scrolls over a plot that never drops below its least
// size (RtmLayout.h).
// The view is the pages' host; it hands them its document's trace session
// (TraceSession.h), which it starts afresh when it is built.
#pragma once

#include "RtmCaptureHost.h"
#include "RtmDoc.h"
#include "RtmGraphHost.h"
#include "RtmLayout.h"
#include "RtmMeasureHost.h"
#include "RtmPlotBinding.h"
#include "RtmPlotMouseHost.h"
#include "RtmScrollBarsHost.h"
#include "TraceDrives.h"
#include "TraceSettingsHost.h"
#include "TraceSources.h"
#include "View.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class D10373;
}

class CColorStatic;
class CRtmCapture;
class CRtmGraph;
class CRtmMeasure;
class CRtmModePicture;
class CRtmPlotMouse;
class CRtmScrollBars;
class CRtmStationSelector;
class CUiePropertySheet;
class CUieSheetPage;
class CUiePlotCtrl;
class QLabel;
class QScrollArea;
class QScrollBar;
class QTabWidget;

class CRtmView : public CUieView,
                 public CRtmGraphHost,
                 public CRtmMeasureHost,
                 public CTraceSettingsHost,
                 public CRtmCaptureHost,
                 public CRtmPlotMouseHost,
                 public CRtmScrollBarsHost {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 10373;
    static constexpr int kGraphTab = 0;
    static constexpr int kMeasureTab = 1;

    explicit CRtmView(CRtmDoc& document, QWidget* parent = nullptr);
    ~CRtmView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CUieView* sender, long hint, QObject* object) override;
    // Nothing prints a trace: the print commands are greyed.
    bool OnUpdateCmdUI(int id, CUieCmdUI& ui) override;

    // The document the view shows; it goes a moment before the view.
    CRtmDoc& Document() const { return m_document; }
    CUiePlotCtrl& Plot() const;
    CRtmGraph* GraphPage() const { return m_graph; }
    CRtmMeasure* MeasurePage() const { return m_measure; }
    QWidget* Form() const { return m_form; }
    // The settings command (button 13092): the modal settings sheet on the
    // working copy; OK with a change makes it live.
    void OnTraceSettings();
    CUiePropertySheet* SettingsSheet() const { return m_settingsSheet; }

    // The plot binding, on the view's catalogue and styles; messages are
    // shown unless quiet.
    void BindPlot(bool useCachedBank, bool quiet);
    void ApplyPlotDefaults();
    void ApplyLineStyles();
    void ApplyScales();
    void SetTraceScale(int slot, std::int16_t stored);
    void SetScaleLimits(int slot, float maximum, float minimum);
    void BindDigitalTrace(int slot, bool quiet);
    // The fit command: with samples and no capture running, fits the plot
    // to the data and keeps the fit in the records.
    void OnFit();

    // Each slot's source or signal name into its label, the measurement page
    // and the live record's ChannelName.
    void RefreshChannelLabels();
    // The layout for a view `height` high (the time bar stays inside it).
    void Arrange(int height);

    // After a capture: the bars over all samples at the last one, time
    // cursor 1 there.
    void ShowWholeCapture() override;

    // CRtmGraphHost
    STraceConfig& GraphLiveConfig() override { return m_session.config; }
    STraceConfig& GraphHeaderConfig() override { return m_session.header.TraceConfig; }
    SScopeStyles& LineStyles() override { return m_styles; }
    platform::COLORREF BackColor() const override { return m_backColor; }
    void SetBackColor(platform::COLORREF color) override;
    int ArrangeTrace(int channel) override;
    void ReapplyDisplay() override;
    // The page has already written the library's print description; the
    // view keeps no print information of its own, since nothing prints a trace.
    void RefreshPrintInfo() override {}

    // CTraceSettingsHost
    bool IsSettingsAllowed() const override { return m_settingsAllowed; }
    bool IsCaptureRunning() const override;
    int TriggerSamples() const override { return m_trgCommand.TriggerSamples; }
    const SAnalogCatalog& AnalogCatalog() const override { return *m_analog; }
    const SDigitalCatalog& DigitalCatalog() const override { return *m_digital; }
    const TraceDriveTypes& DriveTypes() const override;
    STraceConfig& WorkingConfig() override { return m_session.edit; }
    STraceParam& WorkingParam() override { return m_session.param; }

    // CRtmMeasureHost
    CUiePlotCtrl& MeasurePlot() override { return Plot(); }
    void SetCursorBarPosition(int position) override;
    void SetLevelBarPosition(int position) override;
    int UpdateMeasureValues(int position, int show) override;
    TraceLineStyle TraceStyle(int trace) const override;
    const STraceConfig& MeasureConfig() const override { return m_session.config; }

    // The capture roads (RtmViewCapture.cpp): 1 when a capture started or
    // stopped, or the parameters were written.
    int StartStopRealTimeTrace(bool paramsOnly);
    int StartStopTriggeredTrace(bool paramsOnly);
    CRtmCapture& Capture() const { return *m_capture; }

    // CRtmCaptureHost
    STraceSession& CaptureSession() override { return m_session; }
    void SetCaptureUnsaved(bool unsaved) override { m_document.SetUnsaved(unsaved); }
    CUiePlotCtrl& CapturePlot() override { return Plot(); }
    const SAnalogCatalog& CaptureCatalog() const override { return *m_analog; }
    bool ConfirmCaptureDriveUse() override;
    void ResetCaptureMeasurement() override;
    void ApplyCapturePlotDefaults() override { ApplyPlotDefaults(); }
    void RefreshCaptureLabels() override { RefreshChannelLabels(); }
    void BindCapturePlot(bool triggered) override;
    void ApplyPendingGraphChange() override;
    void ShowCaptureSample(int index) override;
    void StepModePicture() override;
    void ShowModePicture() override;
    int CurrentCaptureTab() const override { return m_currentTab; }

    // CRtmPlotMouseHost
    bool MouseMovesLevelCursor() const override;
    int MouseCursorPosition() const override;
    void MouseScrollTimeWindow(int code, int position) override;
    void MouseMoveTimeCursor(int code, int position) override;
    void MouseMoveLevelCursor(int code, int position) override;

    // CRtmScrollBarsHost
    int BarsCursorAxis() const override;
    int BarsJumpTarget() const override;
    int BarsUpdateMeasureValues(int position, int show) override {
        return UpdateMeasureValues(position, show);
    }

    // The form's designed size: the plot at its least beside the whole
    // column, which the child frame opens to when its area has the room.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SRtmLayoutInput LayoutInput(int height) const;
    void ShowLineSamples();
    void ShowMessage(unsigned id, int value) const;
    // A loaded or captured trace drawn as its record describes it.
    void ShowLoadedTrace();
    // Buffers pointed at a stand-in, one quiet redraw and a clear, then the
    // buffers unbound again: a plot with no samples that shows its frame.
    void PrimePlot();
    void OnTabChanged(int tab);
    void CreateCapture();
    // The settings sheet's OK with a changed working copy; the counts are
    // those of the live record when the sheet opened.
    void ApplyTraceSettings(int analogCount, int digitalCount);

    // The copy and save buttons (RtmViewFileCommands.cpp).
    void ConnectFileButtons();
    // The plot's picture on white, at its size, as an image on the clipboard.
    void CopyPlotPicture();
    // Refused while capturing (14139); otherwise the document's Save As.
    void OnSaveButton();
    // The Down key from the tab control into its page (RtmViewKeyboard.cpp).
    void ConnectTabKeys();
    // Question 10834 for a shown trace; false when the user declines.
    static bool AllowSettingsForShownTrace();

    CRtmDoc& m_document;
    // The document's session, kept until the view's end has used it.
    const std::shared_ptr<STraceSession> m_sessionHold;
    STraceSession& m_session;
    std::unique_ptr<Ui::D10373> m_ui;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    QSize m_designedSize;
    CRtmGraph* m_graph = nullptr;
    CRtmMeasure* m_measure = nullptr;
    std::array<QLabel*, 8> m_channelLabels{};
    std::array<CColorStatic*, 8> m_lineSamples{};

    std::string m_folder; // empty when no program folder is known
    std::unique_ptr<SAnalogCatalog> m_analog;
    std::unique_ptr<SDigitalCatalog> m_digital;
    SScopeStyles m_styles{};
    platform::COLORREF m_backColor = 0;
    SPlotBinding m_binding;
    // The settings sheet and its pages, made at the first settings command.
    CUiePropertySheet* m_settingsSheet = nullptr;
    int m_currentTab = kGraphTab;
    int m_previousTab = kGraphTab;
    bool m_initialised = false;

    // The capture sizes of the trace command block (BufferBytes,
    // TriggerSamples).
    STrgCommand m_trgCommand{};
    // Whether the last update let the settings of the shown trace change.
    bool m_settingsAllowed = false;

    // The station selector with the slots' drives, the mode picture with the
    // mode radios, the mouse on the plot and the bars.
    CRtmStationSelector* m_station = nullptr;
    CRtmModePicture* m_modePicture = nullptr;
    CRtmPlotMouse* m_plotMouse = nullptr;
    CRtmScrollBars* m_scrollBars = nullptr;
    std::unique_ptr<CRtmCapture> m_capture;
};

/*
 * Builds the trace window and passes control between its parts: pages, bars, mouse handler,
 * station selector and capture share one session and one plot. The constructor loads settings and
 * catalogues; OnInitialUpdate then places the frame, prepares the plot and sets m_initialised,
 * before which resizes do no layout and updates draw no trace. Later updates decide which buttons
 * are usable and redraw a trace that has samples. Binding puts the time window at 0, so a saved
 * window start has to be applied after it.
 */
#include "RtmView.h"

#include "ColorStatic.h"
#include "CommandTarget.h"
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MeasureReadout.h"
#include "MessageHelpers.h"
#include "PlotCtrl.h"
#include "PrintCommands.h"
#include "RtmCapture.h"
#include "RtmGraph.h"
#include "RtmMeasure.h"
#include "RtmModePicture.h"
#include "RtmPlotMouse.h"
#include "RtmScrollBars.h"
#include "RtmStationSelector.h"
#include "ScopeStyleSettings.h"
#include "TraceConfigFile.h"
#include "TraceParamFields.h"
#include "TraceSlotSources.h"
#include "TraceText.h"
#include "TriggerSource.h"
#include "WaitCursor.h"

#include "ui_D10373.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr unsigned kMsgNoProgramFolder = 14144;
constexpr unsigned kGraphTabText = 14912;
constexpr unsigned kMeasureTabText = 14913;
constexpr unsigned kStatusReady = 15458;
constexpr unsigned kStatusTraceFile = 15459;
// The print information's real-time block, which names a loaded trace file.
constexpr std::int16_t kPrintRealTime = 1;
// The byte of the trace parameter record whose bit 7 a new view clears.
constexpr int kParamModeByte = 1;
constexpr std::uint8_t kParamModeBit = 0x80;
constexpr int kRowGap = 8;
constexpr int kFormMargin = kRtmColumnMargin;

// Puts the value in place of %s or %d alike, so a caller need not know which of them the text
// uses; a text with neither comes back unchanged.
QString PackText(unsigned id, const QString& value) {
    QString text = platform::resString(id);
    text.replace(QLatin1String("%s"), value).replace(QLatin1String("%d"), value);
    return text;
}

} // namespace

// m_session refers to the object m_sessionHold keeps alive, so the hold must stay declared before
// it: members are initialised in the order of their declaration.
CRtmView::CRtmView(CRtmDoc& document, QWidget* parent)
    : CUieView(document, parent), m_document(document), m_sessionHold(document.SharedSession()),
      m_session(*m_sessionHold), m_ui(std::make_unique<Ui::D10373>()),
      m_analog(std::make_unique<SAnalogCatalog>()), m_digital(std::make_unique<SDigitalCatalog>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    m_form = new QWidget;
    m_ui->setupUi(m_form);
    // Taken before Arrange ever resizes the form, so sizeHint keeps giving the designed size and
    // not the current one.
    m_designedSize = m_form->size();
    m_scroll->setWidget(m_form);
    // The position in both arrays is the slot, 0 to 7. RefreshChannelLabels and ShowLineSamples
    // index by it, so the order matters although the ids do not run on.
    m_channelLabels = {m_ui->c13090, m_ui->c13052, m_ui->c13053, m_ui->c11618,
                       m_ui->c13059, m_ui->c13060, m_ui->c13061, m_ui->c13062};
    m_lineSamples = {m_ui->c2856, m_ui->c2857, m_ui->c2858, m_ui->c2859,
                     m_ui->c2860, m_ui->c2861, m_ui->c2862, m_ui->c2863};

    // The areas may still hold an earlier window's capture: the session
    // starts afresh with its view.
    m_session.Reset();
    // A non-zero result means failure. The message still uses what m_folder holds, so it is
    // emptied only afterwards; the empty folder later keeps the destructor from writing the
    // trigger parameters.
    if (GetProgramFolder(m_folder) != 0) {
        ShowInfoMessageText(PackText(kMsgNoProgramFolder, QString::fromStdString(m_folder)));
        m_folder.clear();
    } else {
        CreTrsMem(m_folder.c_str(), &m_session.param);
        // Only bit 7 goes and the other seven stay: 0xC1 becomes 0x41.
        m_session.param.bytes[kParamModeByte] &= static_cast<std::uint8_t>(~kParamModeBit);
    }
    LoadTraceConfigFile(m_folder, m_session.config, m_session.edit, m_session.param,
                        [](unsigned id) { ShowInfoMessage(id); });
    LoadDigitalSignals(*m_digital);
    TrgInit();

    m_graph = new CRtmGraph(*this);
    m_measure = new CRtmMeasure(*this);
    LoadAnalogSources(*m_analog);
    m_backColor = ReadScopeBackColor();
    m_styles = ReadScopeStyles();

    QTabWidget* tabs = m_ui->c13087;
    // The pages must be added in this order, because OnTabChanged compares the tab index with
    // kGraphTab (0) and kMeasureTab (1).
    tabs->addTab(m_graph, platform::resString(kGraphTabText));
    tabs->addTab(m_measure, platform::resString(kMeasureTabText));
    // Connected after both pages are in, so the change of current tab that adding a first page
    // brings does not reach OnTabChanged while the bars do not exist yet.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) { OnTabChanged(tab); });
    connect(m_ui->c2810, &QPushButton::clicked, this, [this] { OnFit(); });
    connect(m_ui->c13092, &QPushButton::clicked, this, [this] { OnTraceSettings(); });
    m_scrollBars = new CRtmScrollBars({m_ui->c11446, m_ui->c11815, m_ui->c2774, m_ui->c11912, m_ui->c2648},
                                      Plot(), m_session, *this, this);
    m_station = new CRtmStationSelector(*m_ui->c11030, *m_ui->c13088, *m_ui->c13092, m_session, this);
    m_modePicture = new CRtmModePicture(*m_ui->c11844, *m_ui->c2631, *m_ui->c2632, m_session, this);
    m_plotMouse = new CRtmPlotMouse(Plot(), m_session, *this, this);
    ConnectFileButtons();
    ConnectTabKeys();
    CreateCapture();
}

CRtmView::~CRtmView() {
    // No worker and no acquisition thread outlives the view.
    m_capture.reset();
    SaveTraceConfigFile(m_folder, m_session.config, [](unsigned id) { ShowInfoMessage(id); });
    // TRIG1.INI keeps the last trace parameters for the next start.
    if (!m_folder.empty())
        WriteLtrsTriggInf(1, m_folder.c_str(), &m_session.param, m_session.config.TriggerEdge.data());
    // A null first pointer means there are no areas to free. The capture has already been
    // destroyed above, so nothing of it still uses them.
    if (m_session.area.Data[0] != nullptr)
        DeleteIDTraceArea(1, 2);
}

const TraceDriveTypes& CRtmView::DriveTypes() const {
    return m_station->DriveTypes();
}

CUiePlotCtrl& CRtmView::Plot() const {
    return *m_ui->c2698;
}

void CRtmView::OnInitialUpdate() {
    const CUieWaitCursor wait;
    // The capture sizes first: the update that follows clamps the
    // post-trigger count by them.
    m_trgCommand.BufferBytes = ReadBufferBytes();
    m_trgCommand.TriggerSamples = ReadTriggerSamples();
    m_session.header.TriggeredSamples = m_trgCommand.TriggerSamples;
    CUieView::OnInitialUpdate();

    // A view without a frame, or a frame without a parent, has no area to be placed in and keeps
    // its size.
    if (QWidget* frame = Frame(); frame != nullptr && frame->parentWidget() != nullptr) {
        // The form's designed size holds the plot at its least and the whole
        // column; the frame adds its own edges around the view.
        const QSize edges = (frame->size() - size()).expandedTo(QSize(0, 0));
        // The edges are the frame's size less the view's: a 620 x 450 frame around a 600 x 400
        // view adds 20 x 50. A negative difference counts as 0.
        const SRtmFramePlacement place = PlaceRtmFrame(m_form->size() + edges, frame->parentWidget()->rect());
        if (place.maximised) {
            frame->showMaximized();
        } else {
            frame->resize(place.frame.size());
            frame->move(place.frame.topLeft());
        }
    }

    RefreshChannelLabels();
    m_graph->Refresh();
    if (m_graph->GetChangedFlag())
        ReapplyDisplay();
    m_station->Fill();
    m_station->ReadDriveStates();
    m_ui->c13089->setText(platform::resString(kStatusReady));

    const int count = wavetap::LoadCount(m_session.area);
    QScrollBar* timeBar = m_ui->c11446;
    // The bar's value is a sample index, so 500 samples give the range 0 to 499. Without samples
    // the bar is disabled and the 100 only gives it some range.
    timeBar->setRange(0, count > 0 ? count - 1 : 100);
    timeBar->setValue(0);
    timeBar->setEnabled(count > 0);
    if (count == 0) {
        // Priming ends with all buffers unbound, so it has to come before the binding and not
        // after it.
        PrimePlot();
        // The configured channels show with their names and scales before
        // the first capture; a capture binds again when it starts.
        BindPlot(false, true);
    } else {
        // A trace file opened into the window its open made: it was loaded
        // before this update, when the view was not yet initialised to draw it.
        ApplyPlotDefaults();
    }

    m_measure->ResetCursors();
    m_ui->c13087->setFocus();
    // Set only now, so the frame's resize above has not run Arrange; the call below does the first
    // layout.
    m_initialised = true;
    Arrange(height());
    // An update that ran before m_initialised was set returned without drawing, so a trace already
    // loaded is drawn here, once the plot has its place and size.
    if (count > 0)
        ShowLoadedTrace();
    ShowLineSamples();
    (m_session.config.CaptureMode == kCaptureTriggered ? m_ui->c2632 : m_ui->c2631)->setChecked(true);
    ShowModePicture();
}

void CRtmView::OnUpdate(CUieView* sender, long hint, QObject* object) {
    CUieView::OnUpdate(sender, hint, object);
    const bool samples = wavetap::LoadCount(m_session.area) > 0;
    // Settings are allowed unless the user declines for a shown trace. The question is asked only
    // when there are samples, and the answer stays readable through IsSettingsAllowed.
    m_settingsAllowed = true;
    if (samples && !AllowSettingsForShownTrace())
        m_settingsAllowed = false;
    // Triggered mode enables both buttons whatever the answer was and does not resolve the slots'
    // drives here; the other mode leaves the buttons to the station selector, or disables them
    // after a refusal.
    if (m_session.config.CaptureMode == kCaptureTriggered) {
        m_ui->c13088->setEnabled(true);
        m_ui->c13092->setEnabled(true);
        if (samples) {
            // The shown trace keeps the post-trigger count it was taken with.
            wavetap::SetField(m_session.param, wavetap::trace_field::psttrg,
                              static_cast<std::uint32_t>(
                                  HeldPostTrigger(m_session.edit.PostTrigger, m_trgCommand.TriggerSamples)));
        } else {
            // With 1000 trigger samples a stored count of 1500 becomes 999. With 0 trigger samples
            // last is -1, and the max keeps the upper bound at 0, since clamp needs bounds in
            // order. The result goes into both the working copy and the parameter record so that
            // they agree.
            const int last = m_trgCommand.TriggerSamples - 1;
            const int post =
                std::clamp<int>(wavetap::PostTriggerSamples(m_session.param), 0, std::max(last, 0));
            m_session.edit.PostTrigger = static_cast<std::int16_t>(post);
            wavetap::SetField(m_session.param, wavetap::trace_field::psttrg,
                              static_cast<std::uint32_t>(post));
        }
    } else if (m_settingsAllowed) {
        m_station->ResolveSlotDrives(samples);
    } else {
        m_ui->c13088->setEnabled(false);
        m_ui->c13092->setEnabled(false);
    }
    // Comes after the slots are resolved, because without samples that step may have moved every
    // slot to another entry, which the selector then has to show.
    if (m_initialised)
        m_station->Fill();
    if (!m_initialised || !samples)
        return;
    ShowLoadedTrace();
}

// Expects samples and an initialised view; OnInitialUpdate and OnUpdate both make sure of these
// before they call it.
void CRtmView::ShowLoadedTrace() {
    // The binding starts the window at 0: a trace file shows from the
    // window it was saved with.
    const std::int32_t savedStartMs = std::max(m_session.header.WindowStartMs, 0);
    m_measure->ResetCursors();
    BindPlot(true, false);
    // Has to follow BindPlot, which would otherwise put the window back to 0. A negative saved
    // start has already been raised to 0.
    m_scrollBars->ShowWindowFrom(savedStartMs);
    Plot().Redraw(1);
    RefreshChannelLabels();
    m_graph->Refresh();
}

bool CRtmView::OnUpdateCmdUI(int id, CUieCmdUI& ui) {
    // Returning true here keeps the base class from handling a print command again.
    if (DisablePrintCommand(id, ui))
        return true;
    return CUieView::OnUpdateCmdUI(id, ui);
}

void CRtmView::PrimePlot() {
    CUiePlotCtrl& plot = Plot();
    ApplyPlotDefaults();
    // One zero serves all analog traces and another all digital arrays. They stand for no data, as
    // the sample count is set to 0 before the redraw.
    static const std::int32_t analogStandIn = 0;
    static const std::uint8_t digitalStandIn = 0;
    for (int n = 1; n <= plot::kAnalogTraces; ++n)
        plot.SetAnalogData(n, &analogStandIn);
    for (int n = 1; n <= plot::kDigitalArrays; ++n)
        plot.SetDigitalData(n, &digitalStandIn);
    m_session.digitalLow = SDigitalArea{};
    m_session.digitalHigh = SDigitalArea{};
    plot.SetSampleCount(0);
    for (int n = 1; n <= 4; ++n)
        plot.SetCursorShow(n, false);
    plot.SetTriggerPosition(-1);
    plot.Redraw(0);
    plot.ClearTrace(0);
    for (int n = 1; n <= plot::kAnalogTraces; ++n)
        plot.SetAnalogData(n, nullptr);
    for (int n = 1; n <= plot::kDigitalArrays; ++n)
        plot.SetDigitalData(n, nullptr);
}

void CRtmView::ShowMessage(unsigned id, int value) const {
    ShowInfoMessageText(PackText(id, QString::number(value)));
}

void CRtmView::BindPlot(bool useCachedBank, bool quiet) {
    // The leading :: picks the free function; without it the name would find this member. The same
    // holds for the other forwarding methods below.
    m_binding = ::BindPlot(Plot(), m_session, *m_analog, useCachedBank, quiet,
                           [this](unsigned id, int value) { ShowMessage(id, value); });
    // The binding starts the window at 0; the time texts and the saved
    // window start follow, so no earlier capture's window outlives it.
    m_scrollBars->RefreshTimeLabels();
}

void CRtmView::ApplyPlotDefaults() {
    ::ApplyPlotDefaults(Plot(), m_session.config, m_styles, m_backColor, m_ui->c11844->width());
}

void CRtmView::ApplyLineStyles() {
    ::ApplyLineStyles(Plot(), m_styles);
}

void CRtmView::ApplyScales() {
    // Only the time span of the stored binding is renewed; the rest stays as the last BindPlot
    // left it.
    m_binding.timeSpanMs = ::ApplyScales(Plot(), m_session, *m_analog);
}

void CRtmView::SetTraceScale(int slot, std::int16_t stored) {
    ::SetTraceScale(Plot(), m_session.config, *m_analog, slot, stored);
}

void CRtmView::SetScaleLimits(int slot, float maximum, float minimum) {
    ::SetScaleLimits(Plot(), slot, maximum, minimum);
}

void CRtmView::BindDigitalTrace(int slot, bool quiet) {
    ::BindDigitalTrace(Plot(), m_session, slot, quiet,
                       [this](unsigned id, int value) { ShowMessage(id, value); });
}

void CRtmView::OnFit() {
    // A fit needs data that stands still, so it does nothing without samples or while the session
    // is not idle.
    if (wavetap::LoadCount(m_session.area) <= 0 || m_session.state != kTraceIdle)
        return;
    FitPlotToData(Plot(), m_session, *m_analog);
    m_graph->ShowSelectedChannel();
    // After a fit the same level bar position stands for another value, so the level read-out is
    // filled again. On the time axis it is left alone.
    if (m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis)
        UpdateMeasureValues(m_scrollBars->LevelPosition(), 1);
}

void CRtmView::RefreshChannelLabels() {
    const bool measureShown = m_currentTab == kMeasureTab;
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        QString name;
        int unit = 0;
        // An analog source comes first, and only a slot without one is looked up as a digital
        // signal, whose unit stays 0. A slot with neither keeps an empty name, which clears its
        // label and its name in the record.
        if (const STraceSource* source = AnalogSlotSource(m_session.config, *m_analog, slot)) {
            name = QString::fromUtf8(source->Name);
            unit = source->UnitNo;
        } else if (const auto pair = DigitalSlotPair(m_session.config, slot)) {
            std::string signal;
            std::string block;
            if (const SDigitalTable* table = SlotDigitalTable(m_session.config, *m_digital, slot);
                table != nullptr && DigitalSignalNames(*table, pair->fileNo, pair->bitPosi, signal, block))
                name = QString::fromStdString(signal);
        }
        // A name wider than its label ends in an ellipsis there; the record,
        // the plot and the measurement page keep it whole.
        QLabel& label = *m_channelLabels[static_cast<std::size_t>(slot)];
        label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, label.contentsRect().width()));
        // A named channel goes to the measurement page only while that page is shown, and
        // OnTabChanged repeats the call when it opens over samples. An empty name goes there at
        // once, so a removed channel does not linger.
        if (measureShown || name.isEmpty())
            m_measure->ShowChannelLabel(slot, &name, unit);
        auto& field = m_session.config.ChannelName[static_cast<std::size_t>(slot)];
        CopyTextField(field.data(), field.size(), name.toStdString());
    }
    // A trace file is shown: the status says so.
    SWaveInfForPrint print{};
    if (getWaveInfForPrint(kPrintRealTime, &print) == 1) {
        // strnlen bounds the length by the array, so a name that fills it without a closing zero
        // is not read past its end.
        const std::string_view file(print.FileName, strnlen(print.FileName, sizeof print.FileName));
        if (file.find(".SOD") != std::string_view::npos || file.find(".sod") != std::string_view::npos)
            m_ui->c13089->setText(platform::resString(kStatusTraceFile));
    }
}

void CRtmView::ShowLineSamples() {
    for (int k = 0; k < kTraceSlots; ++k) {
        // Traces count from 1 and slots from 0, so slot 0 takes the style of trace 1.
        const TraceLineStyle style = TraceStyle(k + 1);
        CColorStatic& sample = *m_lineSamples[static_cast<std::size_t>(k)];
        sample.SetLineSample(true);
        sample.SetLineColor(style.color);
        sample.SetLineStyle(style.penStyle);
        sample.SetLineWidth(style.width);
    }
    m_measure->ShowLineSamples();
}

SRtmLayoutInput CRtmView::LayoutInput(int height) const {
    SRtmLayoutInput in;
    in.viewWidth = width();
    in.layoutHeight = height;
    // Arrange never moves c11814, so every layout starts from the same point. Most other sizes are
    // read back from widgets that an earlier Arrange has placed.
    in.anchor = m_ui->c11814->geometry();
    in.barHeight = m_ui->c11815->height();
    in.levelBarWidth = m_ui->c2774->width();
    in.pictureWidth = m_ui->c11844->width();
    in.tab = m_ui->c13087->size();
    in.label = m_ui->c2853->size();
    in.stationLabel = m_ui->c3042->size();
    in.button = m_ui->c13088->size();
    in.radio = m_ui->c2631->size();
    in.station = m_ui->c11030->size();
    return in;
}

void CRtmView::Arrange(int height) {
    // The layout runs for 20 pixels less than the view is high, so that the
    // time bar below the plot stays inside the view.
    SRtmLayoutInput in = LayoutInput(height - 20);
    SRtmLayout l = ComputeRtmLayout(in);
    // A form taller than the view gets a vertical scroll bar, which the
    // right-hand column keeps clear of.
    if (l.timeBar.bottom() + 1 + kFormMargin > height) {
        // bottom() is the last row inside a rectangle, so the test above adds 1 to reach the edge:
        // top 470 and height 17 give 486 and then 487. The bar's size hint is used because the bar
        // may not be visible yet; a 1000 pixel view with a 17 pixel bar is laid out again at 983.
        in.viewWidth -= m_scroll->verticalScrollBar()->sizeHint().width();
        l = ComputeRtmLayout(in);
    }
    CUiePlotCtrl& plot = Plot();
    plot.SetPlotLeft(l.plot.left());
    plot.SetPlotTop(l.plot.top());
    plot.SetPlotWidth(l.plot.width());
    plot.SetPlotHeight(l.plot.height());
    plot.Redraw(0);
    m_ui->c11815->setGeometry(l.cursorBar);
    m_ui->c11446->setGeometry(l.timeBar);
    m_ui->c2774->setGeometry(l.levelBar);
    // The level bar counts in pixels, so its range must follow each layout: a plot 300 high with a
    // font height of 12 gives 0 to 312.
    m_ui->c2774->setRange(0, l.plot.height() + plot.FontHeight());
    m_ui->c13087->setGeometry(l.tab);
    m_ui->c2853->setGeometry(l.label2853);
    m_ui->c2854->setGeometry(l.label2854);
    m_ui->c13088->setGeometry(l.start);
    m_ui->c13092->setGeometry(l.settings);
    m_ui->c2631->setGeometry(l.realTimeRadio);
    m_ui->c2632->setGeometry(l.triggeredRadio);
    m_ui->c3042->setGeometry(l.stationLabel);
    m_ui->c11030->setGeometry(l.station);
    // The file and picture buttons, the window text and the status follow
    // below the station selector.
    int y = l.station.bottom() + 1 + kRowGap;
    int x = l.start.left();
    // Each button starts where the one before it ends plus the gap, by its real width: from x 700,
    // a 60 pixel button puts the next at 768.
    for (QWidget* button : {static_cast<QWidget*>(m_ui->c11908), static_cast<QWidget*>(m_ui->c2344),
                            static_cast<QWidget*>(m_ui->c2810)}) {
        button->move(x, y);
        x += button->width() + kRowGap;
    }
    y += m_ui->c11908->height() + kRowGap;
    m_ui->c11912->move(l.start.left(), y);
    m_ui->c13089->move(l.start.left(), y + m_ui->c11912->height() + kRowGap);
    m_ui->c2648->move(m_ui->c11814->x(), l.timeBar.top());

    QRect used;
    // Only direct children count, because a deeper widget's geometry is relative to its own parent
    // and would distort the union.
    for (const QWidget* child : m_form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    // The form must hold every child, or the part outside it would be cut off. It is also never
    // smaller than the viewport, so it fills the view when there is room and scrolls when there is
    // not.
    m_form->resize(std::max(used.right() + 1 + kFormMargin, m_scroll->viewport()->width()),
                   std::max(used.bottom() + 1 + kFormMargin, m_scroll->viewport()->height()));
}

QSize CRtmView::sizeHint() const {
    return m_designedSize;
}

void CRtmView::resizeEvent(QResizeEvent* event) {
    CUieView::resizeEvent(event);
    if (m_initialised)
        Arrange(height());
}

void CRtmView::OnTabChanged(int tab) {
    m_previousTab = m_currentTab;
    // Stored before the labels are refreshed, because RefreshChannelLabels reads it to decide
    // whether named channels go to the measurement page.
    m_currentTab = tab;
    setMonitorKind(static_cast<std::int16_t>(tab));
    if (tab == kMeasureTab && wavetap::LoadCount(m_session.area) > 0) {
        RefreshChannelLabels();
        UpdateMeasureValues(m_scrollBars->CursorPosition(), 1);
    }
}

void CRtmView::SetBackColor(platform::COLORREF color) {
    m_backColor = color;
    Plot().SetBackColor(static_cast<int>(color));
    Plot().Redraw(0);
}

int CRtmView::ArrangeTrace(int channel) {
    Plot().Arrange(channel);
    return Plot().GetTraceOffset(channel);
}

void CRtmView::ReapplyDisplay() {
    m_graph->ClearChangedFlag();
    ApplyLineStyles();
    // The scales may change the time span, so the time texts are renewed after them and the plot
    // is redrawn last, with styles and scales both in place.
    ApplyScales();
    m_scrollBars->RefreshTimeLabels();
    RefreshChannelLabels();
    ShowLineSamples();
    Plot().Redraw(0);
}

void CRtmView::SetCursorBarPosition(int position) {
    m_scrollBars->GoToCursor(position);
}

void CRtmView::SetLevelBarPosition(int position) {
    m_scrollBars->ShowLevelBarAt(position);
}

// Returns what the fill returned, or 0 without samples. The read-out changes when values were
// filled or when there are no samples, which shows 0; if a fill with samples gives nothing, the
// earlier text stays.
int CRtmView::UpdateMeasureValues(int position, int show) {
    const bool samples = m_scrollBars->SampleCount() > 0;
    const int done = samples ? FillMeasureValues(*m_measure, m_session, *m_analog, Plot(), position,
                                                 Plot().LevelBarLimit())
                             : 0;
    if (show != 0 && (done != 0 || !samples)) {
        const bool timeAxis = m_measure->m_nCursorAxis == CRtmMeasure::kTimeAxis;
        // On the time axis position 250 with a sampling period of 4 shows 1000; otherwise the
        // position itself is shown. The position is widened before the multiplication, as the
        // product may exceed an int.
        const long long shown = !samples   ? 0
                                : timeAxis ? static_cast<long long>(position) * m_scrollBars->SamplingPeriod()
                                           : position;
        m_ui->c11814->setText(QString::number(shown));
    }
    return done;
}

void CRtmView::ShowWholeCapture() {
    m_scrollBars->ShowWholeCapture();
}

TraceLineStyle CRtmView::TraceStyle(int trace) const {
    // Trace numbers run from 1 to kScopeTraceStyles; one outside, such as 0, gets a default style
    // instead of an index outside the array.
    if (trace < 1 || trace > kScopeTraceStyles)
        return {};
    return m_styles[static_cast<std::size_t>(trace - 1)];
}

void CRtmView::ShowModePicture() {
    m_modePicture->Show();
}

void CRtmView::StepModePicture() {
    m_modePicture->Step();
}

bool CRtmView::MouseMovesLevelCursor() const {
    return m_measure->m_nCursorAxis == CRtmMeasure::kLevelAxis;
}

int CRtmView::MouseCursorPosition() const {
    return m_scrollBars->CursorPosition();
}

// Mouse moves on the plot go through the same object as the bars, so bar, cursor and read-out have
// one place that moves them.
void CRtmView::MouseScrollTimeWindow(int code, int position) {
    m_scrollBars->ScrollTimeWindow(code, position);
}

void CRtmView::MouseMoveTimeCursor(int code, int position) {
    m_scrollBars->MoveTimeCursor(code, position);
}

void CRtmView::MouseMoveLevelCursor(int code, int position) {
    m_scrollBars->MoveLevelCursor(code, position);
}

// Read from the page at each call, so a changed axis counts from the next question on and nobody
// has to be told.
int CRtmView::BarsCursorAxis() const {
    return m_measure->m_nCursorAxis;
}

int CRtmView::BarsJumpTarget() const {
    return m_measure->m_nJumpTarget;
}

// The settings command of the trace view: the sheet on the working copy, and
// what a changed configuration does to the live record, the data and the plot.
#include "RtmView.h"

#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"
#include "ModalPropertySheet.h"
#include "PlotCtrl.h"
#include "RtmChSetCnf.h"
#include "RtmGraph.h"
#include "RtmMeasure.h"
#include "RtmOthers.h"
#include "RtmStationSelector.h"
#include "TraceConfigCompare.h"
#include "TraceParamFields.h"
#include "TraceSourceSel.h"
#include "TraceTrgSet.h"

#include "ui_D10373.h"

namespace {

constexpr unsigned kSheetTitle = 14391;
constexpr unsigned kAskDiscardSamples = 14202;
constexpr unsigned kPrintNameAfterChange = 14921;
constexpr unsigned kStatusReady = 15458;
constexpr unsigned kMsgSettingsForShownTrace = 10834;

} // namespace

bool CRtmView::IsCaptureRunning() const {
    return m_session.state == kTraceRunning;
}

void CRtmView::OnTraceSettings() {
    if (m_settingsSheet == nullptr) {
        m_settingsSheet = new CUiePropertySheet(kSheetTitle, this);
        // In the order the sheet shows them.
        for (CUieSheetPage* page : {static_cast<CUieSheetPage*>(new CTraceSourceSel(*this)),
                                    static_cast<CUieSheetPage*>(new CTraceTrgSet(*this)),
                                    static_cast<CUieSheetPage*>(new CRtmChSetCnf(*this)),
                                    static_cast<CUieSheetPage*>(new CRtmOthers(*this))})
            m_settingsSheet->AddPage(page);
    }
    // The pages write the trace parameters directly: the copy undoes them.
    const STraceParam paramBefore = m_session.param;
    m_session.edit = m_session.config;
    const int analogCount = m_session.config.AnalogCount;
    const int digitalCount = m_session.config.DigitalCount;

    if (m_settingsSheet->DoModal() != QDialog::Accepted) {
        m_session.param = paramBefore;
        return;
    }
    if (IsTraceConfigUnchanged(m_session.edit, m_session.config)) {
        m_session.param = paramBefore;
    } else if (wavetap::LoadCount(m_session.area) != 0 &&
               ShowMessageText(platform::resString(kAskDiscardSamples), QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Question) != QMessageBox::Ok) {
        // The samples and the configuration they were taken with stay.
        m_session.param = paramBefore;
    } else {
        ApplyTraceSettings(analogCount, digitalCount);
    }

    // The grid and line styles the pages edited reach the file and the plot
    // whatever the configuration did.
    (void)WriteScopeStyles(m_styles);
    ApplyLineStyles();
    ShowLineSamples();
    BindPlot(false, true);
    Plot().Redraw(1);
}

void CRtmView::ApplyTraceSettings(int analogCount, int digitalCount) {
    m_document.SetUnsaved(false);
    (void)setWaveInfForPrintFileName(1, platform::resString(kPrintNameAfterChange).toUtf8().constData());
    m_ui->c13089->setText(platform::resString(kStatusReady));

    m_session.config = m_session.edit;
    // Channel 4's source bit goes with the composition: four analog channels
    // alone set it, any digital channel clears it.
    if (m_session.config.DigitalCount > 0)
        wavetap::SetField(m_session.param, wavetap::trace_field::ch4src, 0);
    else if (m_session.config.AnalogCount == 4)
        wavetap::SetField(m_session.param, wavetap::trace_field::ch4src, 1);

    if (std::string folder; GetProgramFolder(folder) == 0)
        m_folder = folder;
    // Real-time captures show their values on the measurement page, so the
    // labels go there too.
    if (m_session.config.CaptureMode == kCaptureRealTime)
        m_currentTab = kMeasureTab;
    RefreshChannelLabels();

    // The samples were taken with the old configuration: they go.
    m_session.state = kTraceIdle;
    m_session.header.SampleCount = 0;
    m_session.area.Count = 0;
    m_session.digitalLow.Count = 0;
    Plot().SetDataCount(nullptr);
    m_ui->c11446->setRange(0, 0);
    m_ui->c11446->setValue(0);
    m_measure->ResetCursors();
    m_measure->ClearReadouts();

    if (m_session.config.AnalogCount != analogCount || m_session.config.DigitalCount != digitalCount) {
        // A new composition starts from the plot's own spread of the traces.
        Plot().Arrange(0);
        for (STraceConfig* config : {&m_session.config, &m_session.header.TraceConfig})
            for (int slot = 0; slot < kTraceSlots; ++slot) {
                const auto s = static_cast<std::size_t>(slot);
                config->Offset[s] = static_cast<std::int16_t>(Plot().GetTraceOffset(slot + 1));
                config->GainIndex[s] = 0;
                config->Position[s] = 0;
            }
    }
    ApplyScales();
    m_graph->Refresh();

    if (m_session.config.CaptureMode == kCaptureRealTime)
        m_ui->c13088->setEnabled(m_station->AreSlotDrivesKnown());
}

bool CRtmView::AllowSettingsForShownTrace() {
    return ShowMessageText(platform::resString(kMsgSettingsForShownTrace),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) == QMessageBox::Ok;
}

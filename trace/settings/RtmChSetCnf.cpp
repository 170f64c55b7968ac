/*
 * Fills a table of eight slots, and a line sample for each, from the host's working configuration
 * and line styles. Initialising and activating the page both run Refresh, which rewrites the
 * labels in one pass and the samples in a second. Nothing is written back to the host.
 */
#include "RtmChSetCnf.h"
#include "ui_D10394.h"

#include "ColorStatic.h"
#include "LanguagePack.h"
#include "TraceSettingsHost.h"
#include "TraceSlotSources.h"

#include <string>

namespace {

// The channel kind is the index here, so the order must follow the kind values.
constexpr unsigned kKindTexts[] = {14320, 15446, 15447}; // unused, analog, digital
// A condition's text id is this number plus its code, so code 2 reads text 15454.
constexpr unsigned kFirstConditionText = 15452;          // codes 0..4
constexpr int kConditionCodes = 5;

QString SourceName(const CTraceSettingsHost& host, const STraceConfig& config, int slot) {
    const auto s = static_cast<std::size_t>(slot);
    const std::optional<int> type = SlotScopeType(config, slot);
    // A slot without a scope type has no catalog to look in, so its name stays empty.
    if (!type)
        return {};
    if (config.ChannelKind[s] == kChannelAnalog) {
        // The result may be null, for which the name is left empty too.
        const STraceSource* source =
            ListedSource(host.AnalogCatalog()[static_cast<std::size_t>(*type)], config.SourceIndex[s]);
        return source != nullptr ? QString::fromUtf8(source->Name) : QString();
    }
    std::string signal;
    std::string block;
    // The lookup yields both names, but the page shows just the signal's.
    if (DigitalSignalNames(host.DigitalCatalog()[static_cast<std::size_t>(*type)], config.DigitalBlock[s],
                           config.SourceIndex[s], signal, block))
        return QString::fromStdString(signal);
    return {};
}

} // namespace

CRtmChSetCnf::CRtmChSetCnf(CTraceSettingsHost& host, QWidget* parent)
    : CUieSheetPage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10394>()), m_host(host) {
    SetupTemplate(*m_ui);
    // Array position is slot number in both tables, so the controls must stay in slot order.
    m_rows = {SRow{m_ui->c2654, m_ui->c13171, m_ui->c13172, m_ui->c13174},
              SRow{m_ui->c2655, m_ui->c11588, m_ui->c11589, m_ui->c11591},
              SRow{m_ui->c2656, m_ui->c11592, m_ui->c11593, m_ui->c11595},
              SRow{m_ui->c2657, m_ui->c11596, m_ui->c11597, m_ui->c11599},
              SRow{m_ui->c2658, m_ui->c11600, m_ui->c11601, m_ui->c11603},
              SRow{m_ui->c2659, m_ui->c11604, m_ui->c11605, m_ui->c11607},
              SRow{m_ui->c2660, m_ui->c11608, m_ui->c11609, m_ui->c11611},
              SRow{m_ui->c2661, m_ui->c11612, m_ui->c11613, m_ui->c11615}};
    m_samples = {m_ui->c2671, m_ui->c2672, m_ui->c2673, m_ui->c2674,
                 m_ui->c2675, m_ui->c2676, m_ui->c2677, m_ui->c2678};
}

CRtmChSetCnf::~CRtmChSetCnf() = default;

void CRtmChSetCnf::OnInitPage() {
    Refresh();
}

void CRtmChSetCnf::OnSetActive() {
    Refresh();
}

void CRtmChSetCnf::Refresh() {
    const STraceConfig& config = m_host.WorkingConfig();
    const bool triggered = config.CaptureMode != kCaptureRealTime;
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        SRow& row = m_rows[s];
        const int kind = config.ChannelKind[s];
        // Old texts must be cleared, since the labels keep what an earlier refresh wrote. The kind
        // label is still set below, to the "unused" text.
        if (kind == kChannelUnused) {
            row.connection->clear();
            row.source->clear();
            row.condition->clear();
        } else {
            row.connection->setText(QString::number(config.ConnectionNo[s]));
            // A kind other than the three known leaves its texts as they were.
            if (kind == kChannelAnalog || kind == kChannelDigital)
                row.source->setText(SourceName(m_host, config, slot));
            // Real-time captures have no trigger: every slot shows "none".
            const int code = triggered ? config.TriggerEdge[s] : 0;
            // A code outside 0..4 would select an unrelated text, so it gives a blank instead.
            row.condition->setText(
                code >= 0 && code < kConditionCodes
                    ? platform::resString(kFirstConditionText + static_cast<unsigned>(code))
                    : QString());
        }
        // The test keeps the index inside kKindTexts; for another kind the label keeps its old
        // text.
        if (kind >= kChannelUnused && kind <= kChannelDigital)
            row.kind->setText(platform::resString(kKindTexts[kind]));
    }
    const SScopeStyles& styles = m_host.LineStyles();
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const TraceLineStyle& style = styles[static_cast<std::size_t>(slot)];
        CColorStatic& sample = *m_samples[static_cast<std::size_t>(slot)];
        // On the first fill the samples are not yet in line-sample mode, so the repaints of these
        // three setters draw no line. The mode is switched on once colour, style and width are in
        // place, and the next paint shows them together. On later fills each setter repaints the
        // line.
        sample.SetLineColor(style.color);
        sample.SetLineStyle(style.penStyle);
        sample.SetLineWidth(style.width);
        sample.SetLineSample(true);
    }
}

/*
 * Offers the allowed pairs of analog and digital channel counts as radios and passes the chosen
 * pair to the working configuration when the page is left. Between showing and leaving, the radios
 * alone hold the choice. A row's index in m_choices is also its radio's id in the button group, so
 * OnAnalogChosen receives a row and not a channel count.
 */
#include "RtmChComposition.h"
#include "ui_D10391.h"

#include "ChannelCompositionChange.h"
#include "TraceSettingsHost.h"

#include <QButtonGroup>

#include <algorithm>

namespace {

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

CRtmChComposition::CRtmChComposition(CTraceSettingsHost& host, QWidget* parent)
    : CUieSheetPage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D10391>()), m_host(host) {
    SetupTemplate(*m_ui);
    // A radio's place in its digital list is the count it stands for, so the order matters: with
    // three analog channels the six radios mean 0 to 5. Four analog channels have no digital
    // radios, which ChosenDigital reads as 0.
    m_choices = {{
        {4, m_ui->c16100, m_ui->c11440, {}},
        {3,
         m_ui->c16101,
         m_ui->c11441,
         {m_ui->c16105, m_ui->c16106, m_ui->c16107, m_ui->c16108, m_ui->c16109, m_ui->c16110}},
        {2,
         m_ui->c16102,
         m_ui->c11442,
         {m_ui->c16120, m_ui->c16121, m_ui->c16122, m_ui->c16123, m_ui->c16124, m_ui->c16125, m_ui->c16126}},
        {1,
         m_ui->c16103,
         m_ui->c11443,
         {m_ui->c16127, m_ui->c16128, m_ui->c16129, m_ui->c16130, m_ui->c16131, m_ui->c16132, m_ui->c16133,
          m_ui->c16134}},
        {0,
         m_ui->c16104,
         m_ui->c11444,
         {m_ui->c16135, m_ui->c16136, m_ui->c16137, m_ui->c16138, m_ui->c16139, m_ui->c16140, m_ui->c16141,
          m_ui->c16142, m_ui->c16143}},
    }};
    auto* analog = new QButtonGroup(this);
    for (int c = 0; c < static_cast<int>(m_choices.size()); ++c)
        analog->addButton(m_choices[At(c)].radio, c);
    connect(analog, &QButtonGroup::idClicked, this, &CRtmChComposition::OnAnalogChosen);
}

CRtmChComposition::~CRtmChComposition() = default;

void CRtmChComposition::OnInitPage() {
    ShowRecordCounts();
    // This is decided once, when the page is set up, and not again on later activations.
    EnableSheetOk(TraceSettingsMayApply(m_host));
}

void CRtmChComposition::OnSetActive() {
    ShowRecordCounts();
}

bool CRtmChComposition::OnKillActive() {
    const int analog = ChosenAnalog();
    const int digital = ChosenDigital();
    STraceConfig& edit = m_host.WorkingConfig();
    // An incomplete or unchanged choice leaves the working copy as it is.
    if (analog < 0 || digital < 0 || (analog == edit.AnalogCount && digital == edit.DigitalCount))
        return true;
    // The analog count goes first: the digital call takes the new analog count, and its test reads
    // DigitalCount as it stands after this step.
    if (analog != edit.AnalogCount)
        ChooseAnalogCount(edit, m_host.WorkingParam(), analog);
    if (digital != edit.DigitalCount)
        ChooseDigitalCount(edit, m_host.WorkingParam(), analog, digital, m_host.DigitalCatalog());
    return true;
}

void CRtmChComposition::ShowRecordCounts() {
    const STraceConfig& edit = m_host.WorkingConfig();
    // The counts are taken from the slots' kinds, not from AnalogCount and DigitalCount. Two
    // analog slots and one digital slot check row 2 and its second digital radio.
    const auto analog = std::count(edit.ChannelKind.begin(), edit.ChannelKind.end(), kChannelAnalog);
    const auto digital = std::count(edit.ChannelKind.begin(), edit.ChannelKind.end(), kChannelDigital);
    for (int c = 0; c < static_cast<int>(m_choices.size()); ++c) {
        SAnalogChoice& choice = m_choices[At(c)];
        if (choice.analog != analog)
            continue;
        // setChecked does not emit idClicked, so OnAnalogChosen does not run and reset the digital
        // choice to 0.
        choice.radio->setChecked(true);
        EnableGroupOf(c);
        if (digital >= 0 && digital < static_cast<long>(choice.digital.size()))
            choice.digital[At(static_cast<int>(digital))]->setChecked(true);
        return;
    }
}

void CRtmChComposition::OnAnalogChosen(int choice) {
    EnableGroupOf(choice);
    const SAnalogChoice& chosen = m_choices[At(choice)];
    // A click starts the group at 0 digital channels, even a click on the analog radio already
    // chosen.
    if (!chosen.digital.empty())
        chosen.digital.front()->setChecked(true);
}

void CRtmChComposition::EnableGroupOf(int choice) {
    for (int c = 0; c < static_cast<int>(m_choices.size()); ++c) {
        const SAnalogChoice& group = m_choices[At(c)];
        group.label->setEnabled(c == choice);
        for (QRadioButton* radio : group.digital)
            radio->setEnabled(c == choice);
    }
}

int CRtmChComposition::ChosenAnalog() const {
    for (const SAnalogChoice& choice : m_choices)
        if (choice.radio->isChecked())
            return choice.analog;
    return -1;
}

int CRtmChComposition::ChosenDigital() const {
    for (const SAnalogChoice& choice : m_choices) {
        // Radios left checked in the other, disabled groups are passed over.
        if (!choice.radio->isChecked())
            continue;
        if (choice.digital.empty())
            return 0;
        for (int m = 0; m < static_cast<int>(choice.digital.size()); ++m)
            if (choice.digital[At(m)]->isChecked())
                return m;
        return -1;
    }
    return -1;
}

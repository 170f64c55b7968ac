/*
 * Assigns a signal source to each trace slot: analog slots come first, digital ones follow, and
 * the remaining slots are unused. Choosing a count or a block updates the host's working records,
 * and the rows are then rebuilt from them, so the records and not the combos decide what is shown.
 * A chosen source stays in its combo until Apply stores it, when the page is left or at the
 * sheet's OK. After RefreshRows the callers run EnableRows, which sets the final enabled state
 * from the counts.
 */
#include "TraceSourceSel.h"
#include "ui_D483.h"

#include "ChannelCompositionChange.h"
#include "ComboDropWidth.h"
#include "DigitalSignalCombos.h"
#include "LanguagePack.h"
#include "TraceParamFields.h"
#include "TraceSettingsHost.h"
#include "TraceSourceLookup.h"

#include <QButtonGroup>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Kind texts of slots: unused, analog, digital.
constexpr unsigned kKindTextFirst = 15460;

std::size_t At(int slot) {
    return static_cast<std::size_t>(slot);
}

} // namespace

CTraceSourceSel::CTraceSourceSel(CTraceSettingsHost& host, QWidget* parent)
    : CUieSheetPage(kTemplateId, 0, parent), m_ui(std::make_unique<Ui::D483>()), m_host(host) {
    SetupTemplate(*m_ui);
    // The position in this table is the slot number, and the widgets within a row must follow the
    // member order of SSlotRow.
    m_rows = {{
        {m_ui->c11828, m_ui->c2823, m_ui->c2822, m_ui->c2831, m_ui->c13147},
        {m_ui->c11829, m_ui->c11438, m_ui->c13150, m_ui->c11474, m_ui->c11507},
        {m_ui->c11830, m_ui->c11439, m_ui->c13151, m_ui->c11476, m_ui->c11513},
        {m_ui->c11831, m_ui->c11440, m_ui->c13152, m_ui->c11478, m_ui->c16631},
        {m_ui->c11832, m_ui->c11441, m_ui->c13153, m_ui->c11480, m_ui->c16651},
        {m_ui->c11833, m_ui->c11442, m_ui->c13154, m_ui->c11482, m_ui->c11464},
        {m_ui->c11834, m_ui->c11443, m_ui->c13155, m_ui->c11484, m_ui->c11468},
        {m_ui->c11835, m_ui->c11444, m_ui->c13156, m_ui->c11486, m_ui->c11472},
    }};
    // The position of a radio is the count it stands for and becomes its button id, so idClicked
    // delivers the count directly: 0 to 4 analog here, 0 to 8 digital below.
    m_analogRadios = {m_ui->c16099, m_ui->c16100, m_ui->c16101, m_ui->c16102, m_ui->c16103};
    m_digitalRadios = {m_ui->c16135, m_ui->c16136, m_ui->c16137, m_ui->c16138, m_ui->c16139,
                       m_ui->c16140, m_ui->c16141, m_ui->c16142, m_ui->c16143};

    auto* analog = new QButtonGroup(this);
    for (int n = 0; n < static_cast<int>(m_analogRadios.size()); ++n)
        analog->addButton(m_analogRadios[At(n)], n);
    connect(analog, &QButtonGroup::idClicked, this, &CTraceSourceSel::OnAnalogCountChosen);
    auto* digital = new QButtonGroup(this);
    for (int m = 0; m < static_cast<int>(m_digitalRadios.size()); ++m)
        digital->addButton(m_digitalRadios[At(m)], m);
    connect(digital, &QButtonGroup::idClicked, this, &CTraceSourceSel::OnDigitalCountChosen);

    // The lambda captures i by value, so each combo keeps reporting its own slot after the loop
    // ends.
    for (int i = 0; i < kTraceSlots; ++i)
        connect(m_rows[At(i)].block, &QComboBox::activated, this, [this, i] { OnBlockChosen(i); });
}

CTraceSourceSel::~CTraceSourceSel() = default;

void CTraceSourceSel::OnInitPage() {
    TakeCountsFromRecord();
    ShowCounts();
    RefreshRows();
    EnableRows(m_analogCount + m_digitalCount);
    EnableSheetOk(TraceSettingsMayApply(m_host));
}

// The sheet's pages share the working record, so its counts may differ from those shown here. If
// they agree, the rows are left as they are.
void CTraceSourceSel::OnSetActive() {
    const STraceConfig& edit = m_host.WorkingConfig();
    if (edit.AnalogCount == m_analogCount && edit.DigitalCount == m_digitalCount)
        return;
    m_analogCount = edit.AnalogCount;
    m_digitalCount = edit.DigitalCount;
    ShowCounts();
    RefreshRows();
    EnableRows(m_analogCount + m_digitalCount);
}

bool CTraceSourceSel::OnKillActive() {
    // A slot left without a source ends the apply but never keeps the user
    // on the page.
    Apply();
    return true;
}

void CTraceSourceSel::OnOK() {
    Apply();
}

// Counts the slots by their kind instead of reading AnalogCount and DigitalCount, so the radios
// match the kinds the rows display.
void CTraceSourceSel::TakeCountsFromRecord() {
    const STraceConfig& edit = m_host.WorkingConfig();
    m_analogCount =
        static_cast<int>(std::count(edit.ChannelKind.begin(), edit.ChannelKind.end(), kChannelAnalog));
    m_digitalCount =
        static_cast<int>(std::count(edit.ChannelKind.begin(), edit.ChannelKind.end(), kChannelDigital));
}

void CTraceSourceSel::ShowCounts() {
    // setChecked does not emit idClicked, so showing the counts never runs the choice handlers,
    // which would change the record. A count without a radio leaves the checked button as it was.
    if (m_analogCount >= 0 && m_analogCount < static_cast<int>(m_analogRadios.size()))
        m_analogRadios[At(m_analogCount)]->setChecked(true);
    EnableDigitalRadios();
    if (m_digitalCount >= 0 && m_digitalCount < static_cast<int>(m_digitalRadios.size()))
        m_digitalRadios[At(m_digitalCount)]->setChecked(true);
}

void CTraceSourceSel::EnableDigitalRadios() {
    for (int m = 0; m < static_cast<int>(m_digitalRadios.size()); ++m)
        m_digitalRadios[At(m)]->setEnabled(DigitalCountAllowed(m_analogCount, m));
}

void CTraceSourceSel::OnAnalogCountChosen(int analog) {
    // Clicking the radio that is already checked emits idClicked again; without this return that
    // click would reset the digital count to 0.
    if (analog == m_analogCount)
        return;
    ChooseAnalogCount(m_host.WorkingConfig(), m_host.WorkingParam(), analog);
    m_analogCount = analog;
    m_digitalCount = 0;
    RefreshRows();
    EnableDigitalRadios();
    // Which digital counts are allowed depends on the analog count, so a new analog choice starts
    // again from 0 digital slots.
    m_digitalRadios[0]->setChecked(true);
    EnableRows(analog);
}

void CTraceSourceSel::OnDigitalCountChosen(int digital) {
    if (digital == m_digitalCount)
        return;
    ChooseDigitalCount(m_host.WorkingConfig(), m_host.WorkingParam(), m_analogCount, digital,
                       m_host.DigitalCatalog());
    m_digitalCount = digital;
    RefreshRows();
    EnableRows(m_analogCount + digital);
}

void CTraceSourceSel::OnBlockChosen(int slot) {
    const SSlotRow& row = m_rows[At(slot)];
    const SDigitalTable* table = DigitalTable(slot);
    if (!table || row.block->currentIndex() < 0)
        return;
    // The signal keeps its entry index in the new block; an index the block
    // does not have stores an empty signal.
    const SDigitalPlace place{row.block->currentData().toInt(),
                              row.source->currentIndex() < 0 ? 0 : row.source->currentData().toInt()};
    // The place is only a position in the combos' lists; the record stores the entry's FileNo and
    // BitPosi. Both must be stored before FillRow, which selects the block and signal from the
    // record. The parameter record follows later, in Apply.
    const SDigitalEntry* entry = DigitalEntryAt(*table, place);
    STraceConfig& edit = m_host.WorkingConfig();
    edit.DigitalBlock[At(slot)] = entry ? entry->FileNo : 0;
    edit.SourceIndex[At(slot)] = entry ? entry->BitPosi : 0;
    FillRow(slot);
}

// Returns null for a drive type outside the catalog. FillRow then leaves the slot's lists empty.
const STraceSourceTable* CTraceSourceSel::AnalogTable(int slot) const {
    const int type = m_driveType[At(slot)];
    if (type < 0 || type >= kScopeTypes)
        return nullptr;
    return &m_host.AnalogCatalog()[At(type)];
}

const SDigitalTable* CTraceSourceSel::DigitalTable(int slot) const {
    const int type = m_driveType[At(slot)];
    if (type < 0 || type >= kScopeTypes)
        return nullptr;
    return &m_host.DigitalCatalog()[At(type)];
}

void CTraceSourceSel::RefreshRows() {
    // Every slot lists the sources of the drive on the first slot's connection.
    const int entry = m_host.WorkingConfig().ConnectionNo[0];
    if (entry >= 1 && entry <= kTraceConnectionEntries)
        m_driveType[0] = m_host.DriveTypes()[static_cast<std::size_t>(entry - 1)];
    std::fill(m_driveType.begin() + 1, m_driveType.end(), m_driveType[0]);
    for (int i = 0; i < kTraceSlots; ++i)
        FillRow(i);
}

// Rebuilds one row from the record. While settings are not allowed the lists stay empty, so Apply
// finds no source in the first slot and writes nothing.
void CTraceSourceSel::FillRow(int slot) {
    const SSlotRow& row = m_rows[At(slot)];
    const STraceConfig& edit = m_host.WorkingConfig();
    const int kind = edit.ChannelKind[At(slot)];
    if (kind >= kChannelUnused && kind <= kChannelDigital)
        row.kind->setText(platform::resString(kKindTextFirst + static_cast<unsigned>(kind)));
    const bool used = kind == kChannelAnalog || kind == kChannelDigital;
    row.sourceLabel->setEnabled(used);
    row.source->setEnabled(used);

    const QSignalBlocker blockBlocker(row.block);
    const QSignalBlocker sourceBlocker(row.source);
    row.block->clear();
    row.source->clear();
    const bool allowed = m_host.IsSettingsAllowed();
    if (kind == kChannelAnalog) {
        if (const STraceSourceTable* table = AnalogTable(slot); table && allowed) {
            // The list ends at the first k for which ListedSource returns null. Each item carries
            // its k as data, the value that SourceIndex stores.
            for (int k = 0; const STraceSource* source = ListedSource(*table, k); ++k)
                row.source->addItem(QString::fromUtf8(source->Name), k);
            // The first added item becomes current by itself, so the selection is always set here.
            // A stored index that is not listed gives -1, and the slot shows no source.
            row.source->setCurrentIndex(row.source->findData(static_cast<int>(edit.SourceIndex[At(slot)])));
        }
        row.block->setEnabled(false);
    } else if (kind == kChannelDigital) {
        if (const SDigitalTable* table = DigitalTable(slot); table && allowed) {
            FillDigitalSignalCombos(*row.block, *row.source, *table, edit.DigitalBlock[At(slot)],
                                    edit.SourceIndex[At(slot)]);
        }
    } else {
        row.block->setCurrentIndex(-1);
        row.source->setCurrentIndex(-1);
    }
    FitComboDropWidth(row.source);
}

// With 2 analog and 3 digital slots, used is 5: rows 0 to 4 get a source and rows 2 to 4 also a
// block. m_analogCount must already hold the new count.
void CTraceSourceSel::EnableRows(int used) {
    for (int i = 0; i < kTraceSlots; ++i) {
        const SSlotRow& row = m_rows[At(i)];
        const bool source = i < used;
        const bool block = i >= m_analogCount && i < used;
        row.source->setEnabled(source);
        row.sourceLabel->setEnabled(source);
        row.block->setEnabled(block);
        row.blockLabel->setEnabled(block);
    }
}

// Slots are stored in order, so when one without a source ends the loop, those before it are
// already written and those after it keep their previous values.
void CTraceSourceSel::Apply() {
    STraceConfig& edit = m_host.WorkingConfig();
    const int analog = edit.AnalogCount;
    const int digital = edit.DigitalCount;
    for (int i = 0; i < kTraceSlots; ++i) {
        const SSlotRow& row = m_rows[At(i)];
        const std::size_t s = At(i);
        if (row.source->currentIndex() < 0)
            return;
        if (i < analog) {
            const int k = row.source->currentData().toInt();
            edit.SourceIndex[s] = static_cast<std::uint8_t>(k);
            if (i < kTraceAnalogSlots) {
                const STraceSourceTable* table = AnalogTable(i);
                const STraceSource* source = table ? ListedSource(*table, k) : nullptr;
                // The config keeps the list position k, while the parameter record takes the
                // source's own SrcIndex, or 0 if there is none. The field numbers start at 1, so
                // slot 0 sets chsel(1).
                wavetap::SetField(m_host.WorkingParam(), wavetap::trace_field::chsel(i + 1),
                                  source ? source->SrcIndex : 0);
            }
            edit.ChannelKind[s] = kChannelAnalog;
        } else if (i < analog + digital) {
            const std::optional<SDigitalPlace> place = ChosenDigitalPlace(*row.block, *row.source);
            if (!place)
                return;
            const SDigitalTable* table = DigitalTable(i);
            const SDigitalEntry* entry = table ? DigitalEntryAt(*table, *place) : nullptr;
            const std::uint8_t fileNo = entry ? entry->FileNo : 0;
            const std::uint8_t bitPosi = entry ? entry->BitPosi : 0;
            edit.DigitalBlock[s] = fileNo;
            edit.SourceIndex[s] = bitPosi;
            // Digital fields are numbered from the first digital slot: with 2 analog slots, slot 3
            // fills the fields of bit 1.
            const int bit = i - analog;
            wavetap::SetField(m_host.WorkingParam(), wavetap::trace_field::bsrcpU(bit), fileNo);
            wavetap::SetField(m_host.WorkingParam(), wavetap::trace_field::bsrcpL(bit), bitPosi);
            edit.ChannelKind[s] = kChannelDigital;
        } else {
            edit.ChannelKind[s] = kChannelUnused;
        }
    }
}

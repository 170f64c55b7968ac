// The trace window's station selector and the drives of its slots. The
// selector shows the entry of slot 1 rather than the connection list's
// current one, so it never claims a drive the next capture would not use.
#include "RtmView.h"

#include "ConnectionCombo.h"
#include "DriveCommand.h"
#include "LanguagePack.h"
#include "MessageHelpers.h"

#include "ui_D10373.h"

#include <QComboBox>

namespace {

constexpr unsigned kMsgSettingsForShownTrace = 10834;
constexpr unsigned kMsgSlotDriveMismatch = 10845;

void SetAllConnections(STraceConfig& config, int entry) {
    config.ConnectionNo.fill(static_cast<std::int16_t>(entry));
}

} // namespace

void CRtmView::CreateStationSelector() {
    m_station =
        new CUieConnectionCombo(m_ui->c11030, m_connections, CUieConnectionCombo::ZeroCurrent::SelectNone);
    m_station->FollowEntry([this] { return static_cast<int>(m_session.config.ConnectionNo[0]); });
    connect(m_station, &CUieConnectionCombo::EntryChanged, this,
            [this](int entry) { OnStationChosen(entry); });
}

void CRtmView::FillStationSelector() {
    m_station->Fill();
}

void CRtmView::OnStationChosen(int entry) {
    SetAllConnections(m_session.config, entry);
    SetAllConnections(m_session.edit, entry);
}

bool CRtmView::AllowSettingsForShownTrace() {
    return ShowMessageText(platform::resString(kMsgSettingsForShownTrace),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) == QMessageBox::Ok;
}

void CRtmView::ResolveSlotDrives(bool samples) {
    m_ui->c13088->setEnabled(true);
    m_ui->c13092->setEnabled(true);
    m_session.config.ConnectionUsed.fill(0);
    CInvSelect select;
    CConnectedSetData& table = select.ConnectionTable();
    if (!samples) {
        int first = 0;
        for (int entry = 1; entry <= kTraceConnectionEntries && first == 0; ++entry)
            if (StationOfConnectionEntry(table, entry) != 0)
                first = entry;
        SetAllConnections(m_session.config, first);
        SetAllConnections(m_session.edit, first);
    }
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const int entry = m_session.config.ConnectionNo[static_cast<std::size_t>(slot)];
        if (entry < 1)
            continue; // only when no entry is in use: nothing to resolve
        if (entry > kTraceConnectionEntries || StationOfConnectionEntry(table, entry) == 0) {
            ShowInfoMessage(kMsgSlotDriveMismatch);
            m_ui->c13088->setEnabled(false);
            return;
        }
        const auto index = static_cast<std::size_t>(entry - 1);
        std::int16_t type = m_driveTypes[index];
        if (m_session.config.ConnectionUsed[index] == 0) {
            // Asking the drive for its type may wait for the line. A drive
            // that cannot tell it is no error yet, only no capture: each
            // opening of the window would otherwise greet the user with it.
            type = RunDriveCommand(
                [&] { return TraceDriveTypeOfEntry(select, entry, [](const STraceDriveMessage&) {}); });
            if (type < 0) {
                m_ui->c13088->setEnabled(false);
                m_ui->c13092->setEnabled(false);
                return;
            }
            m_driveTypes[index] = type;
            m_session.config.ConnectionUsed[index] = 1;
        }
        auto& slotType = m_session.config.DriveType[static_cast<std::size_t>(slot)];
        if (!samples) {
            slotType = type;
        } else if (slotType != type) {
            // The trace shown was captured from another kind of drive.
            ShowInfoMessage(kMsgSlotDriveMismatch);
            m_ui->c13088->setEnabled(false);
            return;
        }
    }
}

/*
 * Keeps the slots' connection entries and the drive types behind them in step, and lets the
 * outcome decide which of the two buttons can be pressed. A choice in the combo rewrites the
 * entries of both records; ResolveSlotDrives then asks for the type behind each entry and stores
 * it in m_driveTypes, with ConnectionUsed marking what was answered in this pass.
 * AreSlotDrivesKnown later compares the slots with those stored answers. The session and both
 * buttons are held by reference, so they must outlive this object.
 */
#include "RtmStationSelector.h"

#include "ConnectionCombo.h"
#include "DriveCommand.h"
#include "MessageHelpers.h"

#include <QAbstractButton>
#include <QComboBox>

#include <vector>

namespace {

constexpr unsigned kMsgSlotDriveMismatch = 10845;

void SetAllConnections(STraceConfig& config, int entry) {
    config.ConnectionNo.fill(static_cast<std::int16_t>(entry));
}

} // namespace

CRtmStationSelector::CRtmStationSelector(QComboBox& combo, QAbstractButton& start, QAbstractButton& settings,
                                         STraceSession& session, QObject* parent)
    : QObject(parent), m_start(start), m_settings(settings), m_session(session) {
    m_combo = new CUieConnectionCombo(&combo, m_connections, CUieConnectionCombo::ZeroCurrent::SelectNone,
                                      nullptr, this);
    m_combo->FollowEntry([this] { return static_cast<int>(m_session.config.ConnectionNo[0]); });
    connect(m_combo, &CUieConnectionCombo::EntryChanged, this, [this](int entry) { OnStationChosen(entry); });
}

void CRtmStationSelector::Fill() {
    m_combo->Fill();
}

void CRtmStationSelector::ReadDriveStates() {
    // The lambda carries its own copy of the table, so the command never touches m_connections;
    // mutable lets the read change that copy.
    RunDriveCommand([table = m_connections]() mutable { static_cast<void>(table.readStateFromAmp()); });
}

void CRtmStationSelector::OnStationChosen(int entry) {
    // Only the entries change here. The types and the marks stay as they were until
    // ResolveSlotDrives runs again.
    SetAllConnections(m_session.config, entry);
    SetAllConnections(m_session.edit, entry);
}

void CRtmStationSelector::ResolveSlotDrives(bool samples) {
    // A reason left by an earlier failed pass is wiped first; the failures below only take buttons
    // away.
    for (QAbstractButton* button : {&m_start, &m_settings}) {
        button->setEnabled(true);
        button->setToolTip(QString());
    }
    m_session.config.ConnectionUsed.fill(0);
    CInvSelect select;
    CConnectedSetData& table = select.ConnectionTable();
    if (!samples) {
        // With entries 1 and 2 unused and 3 in use, the search stops at 3 and every slot of both
        // records gets 3.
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
        // The range test comes first, so the index entry - 1 below stays inside the arrays. This
        // failure leaves settings enabled.
        if (entry > kTraceConnectionEntries || StationOfConnectionEntry(table, entry) == 0) {
            ShowInfoMessage(kMsgSlotDriveMismatch);
            m_start.setEnabled(false);
            return;
        }
        const auto index = static_cast<std::size_t>(entry - 1);
        std::int16_t type = m_driveTypes[index];
        // The mark belongs to the entry, not the slot: with slots on entries 2, 2 and 4, the
        // second slot reuses the first one's answer.
        if (m_session.config.ConnectionUsed[index] == 0) {
            // Asking the drive for its type may wait for the line; what it
            // says is shown once the answer is back.
            std::vector<STraceDriveMessage> messages;
            type = RunDriveCommand([&] {
                return TraceDriveTypeOfEntry(
                    select, entry, [&messages](const STraceDriveMessage& m) { messages.push_back(m); });
            });
            if (type < 0) {
                // The greyed buttons keep saying why after the box has gone.
                const QString reason = messages.empty() ? QString() : messages.front().text;
                for (QAbstractButton* button : {&m_start, &m_settings}) {
                    button->setEnabled(false);
                    button->setToolTip(reason);
                }
                for (const STraceDriveMessage& m : messages)
                    ShowInfoMessageText(m.text);
                return;
            }
            m_driveTypes[index] = type;
            m_session.config.ConnectionUsed[index] = 1;
        }
        // With samples the slot's type describes the trace shown, so it is compared and never
        // overwritten.
        auto& slotType = m_session.config.DriveType[static_cast<std::size_t>(slot)];
        if (!samples) {
            slotType = type;
        } else if (slotType != type) {
            // The trace shown was captured from another kind of drive.
            ShowInfoMessage(kMsgSlotDriveMismatch);
            m_start.setEnabled(false);
            return;
        }
    }
}

bool CRtmStationSelector::AreSlotDrivesKnown() const {
    CConnectedSetData table;
    if (table.readData() != 0)
        return false;
    for (int slot = 0; slot < kTraceSlots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        const int entry = m_session.config.ConnectionNo[s];
        if (entry < 1 || entry > kTraceConnectionEntries)
            return false;
        const auto e = static_cast<std::size_t>(entry - 1);
        // The mark is needed as well as the type, because m_driveTypes may still hold an answer
        // from before the last pass.
        if (m_session.config.ConnectionUsed[e] == 0 || m_driveTypes[e] != m_session.config.DriveType[s] ||
            StationOfConnectionEntry(table, entry) == 0)
            return false;
    }
    return true;
}

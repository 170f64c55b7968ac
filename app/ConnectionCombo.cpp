#include "ConnectionCombo.h"

#include "ConnectedSetData.h"
#include "ConnectionEntryText.h"
#include "MessageHelpers.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>

#include <utility>

namespace {
constexpr unsigned kStationBusyId = 10807;
constexpr unsigned kListNotWrittenId = 10804;
constexpr int kEntries = 32;

std::string ListPath(const CConnectedSetData& table) {
    return table.getPath() + "Tandel.CST";
}
} // namespace

CUieConnectionCombo::CUieConnectionCombo(QComboBox* combo, CConnectedSetData& table, ZeroCurrent rule,
                                         const void* ownPoll, QObject* parent)
    : QObject(parent ? parent : combo), m_combo(combo), m_table(table), m_rule(rule), m_ownPoll(ownPoll) {
    connect(m_combo, &QComboBox::activated, this, &CUieConnectionCombo::OnActivated);
    m_combo->installEventFilter(this);
}

int CUieConnectionCombo::SelectedStation() const {
    stConnectedSet record{};
    if (m_currentEntry <= 0 || m_table.getInformation(m_currentEntry, &record) != 0)
        return 0;
    return record.station > 0 ? record.station : 0;
}

void CUieConnectionCombo::FollowEntry(std::function<int()> entry) {
    m_followed = std::move(entry);
}

void CUieConnectionCombo::Fill() {
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    // A list that cannot be read leaves the copy as it was, so the box offers
    // the entries last read. No box: this runs on every visit of the box, and
    // a message would take the focus away and bring it back into this again.
    m_listRead = m_table.readData(ListPath(m_table).c_str()) == 0;
    const bool following = static_cast<bool>(m_followed);
    int current = following ? m_followed() : m_table.getConnectionNo();
    m_selectedIndex = -1;
    for (int entry = 1; entry <= kEntries; ++entry) {
        stConnectedSet record{};
        if (m_table.getInformation(entry, &record) == 0 && record.inUse == 1 && record.station != 0 &&
            record.station != -1)
            m_combo->addItem(ConnectionEntryText(m_table, entry, record));
    }
    if (!following && current == 0 && m_rule == ZeroCurrent::TakeLast && m_combo->count() > 0)
        current = EntryOfConnectionText(m_combo->itemText(m_combo->count() - 1));
    for (int i = 0; i < m_combo->count(); ++i) {
        if (EntryOfConnectionText(m_combo->itemText(i)) == current) {
            m_combo->setCurrentIndex(i);
            m_selectedIndex = i;
            m_currentEntry = current;
            if (!following)
                m_table.setConnectionNo(current);
            break;
        }
    }
    if (m_selectedIndex < 0 && following) {
        // The followed entry is gone: nothing is shown, and the window's
        // own entry stays as it is until the user chooses one.
        m_combo->setCurrentIndex(-1);
        m_currentEntry = 0;
    } else if (m_selectedIndex < 0) {
        // The entry shown before is gone from the list: no drive is shown,
        // and nothing goes to it any more.
        m_combo->setCurrentIndex(-1);
        SetEntry(0);
    }
}

void CUieConnectionCombo::Reselect() {
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(m_selectedIndex);
}

void CUieConnectionCombo::SetEntry(int entry) {
    const bool changed = entry != m_currentEntry;
    m_currentEntry = entry;
    if (changed)
        emit EntryChanged(entry);
}

void CUieConnectionCombo::OnFocus() {
    const CUieWaitCursor wait;
    Fill();
    if (m_followed)
        return;
    // With no entry shown there is nothing to make current. Only a list just
    // read is stored again: the window's old copy never replaces a file it
    // could not read.
    if (m_selectedIndex < 0 || !m_listRead)
        return;
    const int entry = EntryOfConnectionText(m_combo->itemText(m_selectedIndex));
    m_table.setConnectionNo(entry);
    // The entry written is the one the list just named current: a failed
    // save loses no choice of the user's, and a box would come back with
    // every visit.
    static_cast<void>(m_table.writeData(ListPath(m_table).c_str()));
    SetEntry(entry);
}

void CUieConnectionCombo::OnActivated(int index) {
    // Choosing the entry shown again is no switch.
    if (index < 0 || index == m_selectedIndex)
        return;
    const int entry = EntryOfConnectionText(m_combo->itemText(index));
    bool busy = false;
    short written = 0;
    {
        const CUieWaitCursor wait;
        stConnectedSet record{};
        if (m_table.getInformation(entry, &record) != 0) {
            // The choice did not take effect: show the entry that is in effect.
            Reselect();
            return;
        }
        // Another window is talking to the station being left; the window's
        // own poll does not count.
        const int left = m_followed ? SelectedStation() : m_table.getConnectionKNo();
        busy = m_table.IsProcessing(left, m_ownPoll) != 0;
        if (!busy) {
            const int previousEntry = m_table.getConnectionNo();
            m_table.setConnectionNo(entry);
            written = m_table.writeData(ListPath(m_table).c_str());
            if (written != 0) // a switch that was not stored did not happen
                m_table.setConnectionNo(previousEntry);
        }
    }
    if (busy || written != 0) {
        ShowInfoMessage(busy ? kStationBusyId : kListNotWrittenId);
        Reselect();
        return;
    }
    m_selectedIndex = index;
    SetEntry(entry);
}

bool CUieConnectionCombo::eventFilter(QObject* watched, QEvent* event) {
    // The focus coming back from the box's own list is no new visit: the list
    // is not refilled under the choice being made in it.
    if (watched == m_combo && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        OnFocus();
    return QObject::eventFilter(watched, event);
}

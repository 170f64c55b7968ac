/*
 * Fills a combo box with the usable connection entries and tracks the one in effect in a private
 * copy of the table. Fill takes the first usable entry; an accepted choice by the user changes the
 * item, the entry number and the copy's connection number together.
 */
#include "DriveToolList.h"

#include "ConnectionEntryText.h"
#include "MessageHelpers.h"

#include <QComboBox>

namespace {
constexpr unsigned kStationBusyId = 10807;
constexpr int kEntries = 32;
} // namespace

CDriveToolList::CDriveToolList(QComboBox* combo) : QObject(combo), m_combo(combo) {
    // `activated` comes only from the user, so the setCurrentIndex calls in Fill and OnChosen do
    // not run OnChosen.
    connect(m_combo, &QComboBox::activated, this, &CDriveToolList::OnChosen);
}

void CDriveToolList::Fill() {
    m_combo->clear();
    // Without the list the box stays empty: the user is told why.
    if (const short rc = m_data.readData(); rc != 0)
        ShowErrorCodeMessage(rc);
    m_item = -1;
    for (int n = 1; n <= kEntries; ++n) {
        stConnectedSet record{};
        if (m_data.getInformation(n, &record) != 0 || record.inUse != 1 || record.station == 0)
            continue;
        // The entry number goes along as item data because skipped entries shift the index: with
        // only 2 and 5 usable, index 1 carries 5.
        m_combo->addItem(ConnectionEntryText(m_data, n, record), n);
        if (m_item < 0) {
            m_item = m_combo->count() - 1;
            m_entry = n;
            m_data.setConnectionNo(n);
        }
    }
    m_combo->setCurrentIndex(m_item);
}

void CDriveToolList::OnChosen(int index) {
    const int entry = m_combo->itemData(index).toInt();
    stConnectedSet record{};
    if (m_data.getInformation(entry, &record) != 0 || index == m_item)
        return;
    if (m_data.IsProcessing(m_data.getConnectionKNo())) {
        // The previous drive is in use by another window: it stays chosen.
        ShowInfoMessage(kStationBusyId);
        m_combo->setCurrentIndex(m_item);
        return;
    }
    m_data.setConnectionNo(entry);
    m_item = index;
    m_entry = entry;
}

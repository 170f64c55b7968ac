// The drive list of the drive tools (protocol change, software reset): the
// defined entries of the connection table, the first one chosen. Choosing
// another entry selects the drive for the tool only; the list file and the
// other windows' current drive stay as they are.
#pragma once

#include "ConnectedSetData.h"

#include <QObject>

class QComboBox;

class CDriveToolList : public QObject {
    Q_OBJECT
public:
    explicit CDriveToolList(QComboBox* combo);

    // Reads the connection table and fills the list.
    void Fill();
    // The station the tool acts on.
    int Station() const { return m_data.getConnectionKNo(); }
    int Entry() const { return m_entry; }

private:
    void OnChosen(int index);

    QComboBox* m_combo;
    CConnectedSetData m_data; // the tool's own copy; never written
    int m_item = -1;          // the list item in effect
    int m_entry = 0;          // its entry number
};

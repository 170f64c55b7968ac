// The drive selector of a window: a combo box listing the connection
// entries in use as "No.%2d[%3s] %s", backed by the window's own copy of the
// connection table. Choosing an entry makes it current and stores the list,
// unless the station being left is busy with another window's exchange
// (message 10807: the choice is undone). Each visit of the box refills it and
// stores the entry it shows as current.
// A window that keeps its drive's entry itself (FollowEntry) shows that entry
// instead; a visit then only refills the box, and only a choice the user
// makes changes the current entry.
#pragma once

#include <QObject>

#include <functional>

class CConnectedSetData;
class QComboBox;

class CUieConnectionCombo : public QObject {
    Q_OBJECT
public:
    // What the fill shows when the table has no current entry (0).
    enum class ZeroCurrent {
        SelectNone, // no entry is selected
        TakeLast,   // the last listed entry is selected and made current
    };

    // `table` is the window's own copy and outlives this object; `ownPoll`
    // tags the exchanges of the window's own poll (see CUiePollCycle), which
    // never make the window's switch refuse. The object is a child of the
    // combo unless `parent` is given.
    CUieConnectionCombo(QComboBox* combo, CConnectedSetData& table, ZeroCurrent rule,
                        const void* ownPoll = nullptr, QObject* parent = nullptr);

    QComboBox* Combo() const { return m_combo; }
    void SetOwnPoll(const void* ownPoll) { m_ownPoll = ownPoll; }
    // The box shows the entry `entry` names (0 for none) rather than the
    // table's current one, and selects none when that entry is not listed.
    // Filling and visiting then change neither the table's current entry nor
    // the list file, and EntryChanged comes only from a choice in the box; the
    // busy test is made for the station of the entry shown.
    void FollowEntry(std::function<int()> entry);

    // Re-reads the list file and lists its entries in use; selects the
    // table's current entry, by the zero-current rule when there is none
    // (or the followed entry).
    // A list that cannot be read leaves the table as it was.
    void Fill();
    // Whether the last Fill read the list file.
    bool ListRead() const { return m_listRead; }
    // The entry in effect, 1..32, and its station; 0 when none.
    int SelectedEntry() const { return m_currentEntry; }
    int SelectedStation() const;

signals:
    // After an accepted change of the entry in effect (by a choice in the
    // box or, unless an entry is followed, by a visit's refill).
    void EntryChanged(int entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnActivated(int index);
    void OnFocus();
    void Reselect();
    void SetEntry(int entry);

    QComboBox* m_combo;
    CConnectedSetData& m_table;
    ZeroCurrent m_rule;
    const void* m_ownPoll;
    std::function<int()> m_followed;
    int m_currentEntry = 0;
    int m_selectedIndex = -1;
    bool m_listRead = false;
};

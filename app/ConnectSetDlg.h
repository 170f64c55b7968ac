// The connection table: up to 32 entries, each naming one drive on the line
// by its station; the current entry is the drive new windows talk to. The
// grid shows number, state, name and station of every entry; entries are
// edited one at a time, deleted, and the drives asked for their states. OK
// stores the table in the list file, where every window finds it.
#pragma once

#include "ConnectedSetData.h"

#include <QDialog>

#include <memory>

namespace Ui {
class D323;
}

class CUieFlexGrid;

class CConnectSetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEntries = 32;

    explicit CConnectSetDlg(QWidget* parent = nullptr);
    ~CConnectSetDlg() override;

    CUieFlexGrid* Grid() const;

    // The grid's current row in the entry editor (button, double-click, Enter).
    void EditConnectionEntry();
    // The grid's current row deleted, after a question.
    void DeleteConnectionEntry();
    // The edited table taken over, and the drives asked for their states.
    void RefreshConnectionState();

    // Stores the table in the list file and closes; stays open when the
    // table or the file cannot take it.
    void accept() override;

signals:
    // The current entry's station changed with the stored table.
    void connectionChanged(int startStation, int currentStation);
    // The table was stored.
    void connectionListSaved();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum FillFlags { kFillEntries = 1, kFillStates = 2 };
    enum StoreResult { kStored = 0, kRefused = 1, kDuplicateStation = 4 };

    void Initialize();
    // Asks the drives of the table for their states, which the grid's state
    // fill then shows.
    short AskDriveStates() const;
    void FillConnectionGrid(int flags);
    int StoreConnectionGrid();
    void FitNameColumn();

    std::unique_ptr<Ui::D323> m_ui;
    int m_startStation = 0; // the current station when the dialog opened
    int m_nameColWidth = 0; // the name column's width from the format string, twips
    CConnectedSetData m_data;
};

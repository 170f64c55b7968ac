// The trace window's station selector and the drives of its slots. The
// selector shows the entry of slot 1 rather than the connection list's
// current one, so it never claims a drive the next capture would not use; a
// choice in it puts every slot of both records on that entry. Which drive
// each slot's entry reaches decides whether start and settings are usable.
#pragma once

#include "ConnectedSetData.h"
#include "TraceDrives.h"
#include "TraceSession.h"

#include <QObject>

class CUieConnectionCombo;
class QAbstractButton;
class QComboBox;

class CRtmStationSelector : public QObject {
    Q_OBJECT
public:
    CRtmStationSelector(QComboBox& combo, QAbstractButton& start, QAbstractButton& settings,
                        STraceSession& session, QObject* parent);

    // Lists the connection entries in use, showing the entry of slot 1.
    void Fill();
    // Asks the drives for their states for the connection pane; nothing
    // waits for the answers.
    void ReadDriveStates();
    // Resolves each slot's drive and enables start and settings by the
    // outcome; with no samples every slot first takes the first usable
    // entry. Message 10845 when a slot's entry is not in use or its drive
    // differs from the shown trace's.
    void ResolveSlotDrives(bool samples);
    // Every slot's drive is known and of the slot's drive type.
    bool AreSlotDrivesKnown() const;
    // The drive type each connection entry answered, by entry - 1.
    const TraceDriveTypes& DriveTypes() const { return m_driveTypes; }

private:
    void OnStationChosen(int entry);

    QAbstractButton& m_start;
    QAbstractButton& m_settings;
    STraceSession& m_session;
    CConnectedSetData m_connections;
    CUieConnectionCombo* m_combo = nullptr;
    TraceDriveTypes m_driveTypes{};
};

// What the library last learnt about each drive of the link in this process:
// its connection state and its drive type. Shared by every connection table
// object and every thread, so one window's readData or writeData never loses
// what another learnt; nothing of it is stored in the list file.
#pragma once

namespace cindral {

enum ConnectionState : int {
    kStateNotChecked = 0,
    kStateSilent = 1, // the drive did not answer
    kStateReady = 2,  // the drive answered: ready for drive access
};

class DriveStates {
public:
    static int State(int station);
    static void SetState(int station, int state);
    // The drive type (servo-type index) the drive reported, or -1 when unknown.
    static int Type(int station);
    static void SetType(int station, int type);
    // Forgets every state and type.
    static void Clear();
};

} // namespace cindral

// The drive-command wrapper of the trial-run pages: one holder per mode page
// wraps each drive call the trial run makes. Every operation takes the
// station it talks to: the pages pass the station of the entry their window
// shows, for polls and commands alike. GUI-free; the reads may run on a poll
// worker while commands run on the GUI thread.
#pragma once

#include "Drivecall.h"
#include "GetInverterData.h"

#include <cstdint>

// The wrapper's own result codes; any other nonzero result is a library or
// drive status code (cindral/ResultCodes.h, drivecall/Drivecall.h).
inline constexpr short kTrialOpenFailed = -14;  // the station could not be opened
inline constexpr short kTrialTooManyItems = 10; // more than four monitor items asked
inline constexpr short kTrialAborted = -1024;   // an abort was requested

inline constexpr int kTrialMonitorItems = 4;
inline constexpr int kTrialMonitorReplyBytes = 20;
inline constexpr int kTrialCommandSeqReplyBytes = 8;
inline constexpr int kTrialAlarmReplyBytes = 8;
inline constexpr int kTrialTuningStatusBytes = 34;
inline constexpr int kTrialPositioningStatusBytes = 49;
inline constexpr int kTrialMaxParameters = 10;

// One trial command (Onc_Trial_Run) with its own open and close:
// kTrialOpenFailed when the open fails (nothing sent or closed), the call's
// result when it failed, else the code of the reply's status word, so a
// refused command is a failure.
short SendTrialCommandTo(int station, int code, int value);

// The event, busy and abort flags are those of the drive monitor's holders.
class CGetTrialData : public CGetInverterData {
public:
    CGetTrialData();
    ~CGetTrialData() override;

    // openStation: kTrialOpenFailed when it fails (nothing to close then),
    // else 0 and the handle in *net.
    short OpenStation(int station, int* net);
    // Closes the handle OpenStation gave.
    short CloseStation(int net);

    // The reads below run while the station is open. Each sets busy for its
    // duration and returns kTrialAborted without a drive call (clearing the
    // request) when an abort was requested.

    // Monitor items: count 0..4 values from the reply into out; any other
    // count gives kTrialTooManyItems without a call.
    short ReadMonitorData(int station, const u8 items[kTrialMonitorItems], int count, std::int32_t* out);
    // Drive state and control mode (reply bytes 2 and 3). A reply whose
    // status word refuses the read fails with its code and leaves both alone.
    short ReadCommandSeqMode(int station, u8* state, u8* mode);
    // The current-alarm reply (byte 0 the alarm code) lands in `reply`.
    short ReadCurrentAlarm(int station, u8 reply[kTrialAlarmReplyBytes], u16* scratch = nullptr);
    // The 34-byte tuning status; a refusing status word fails with its code
    // and leaves `out` alone.
    short ReadTuningStatus(int station, u8 out[kTrialTuningStatusBytes]);
    // The 49-byte positioning status reply.
    short ReadPositioningStatus(int station, u8 reply[kTrialPositioningStatusBytes], u16* scratch = nullptr);
    // Parameters P<group>.<number> onward, count 1..10 (else kInvalidRequest
    // without a call); the drive's status word is checked after a successful
    // exchange. ReadParameters waits while the holder is paused.
    short ReadParameters(int station, int group, int number, int count, int* values);
    short WriteParameters(int station, int group, int number, int count, const int* values);

    // SendTrialCommandTo; no busy or abort handling.
    short SendTrialCommand(int station, int code, int value) {
        return SendTrialCommandTo(station, code, value);
    }

    // The station of the connection list's current entry; -1 when the list
    // or the entry cannot be read. Commands do not use it: they take the
    // station the window shows.
    short GetCurrentStation(int* station);

    // Pause: parameter reads wait until Resume; returns once no operation
    // runs. Release (the base's): clears an abort request, resumes and waits
    // until no operation runs. Reset: clears busy and abort.
    using CGetInverterData::Pause;
    void Pause() { Pause(true); }
    void Resume() { Pause(false); }
    void Reset() { ClearBusyAndAbort(); }
    // RequestAbort (the base's) asks the next operation to return
    // kTrialAborted without a drive call.
};

// One holder per mode page; they add nothing.
class CTrialJogData : public CGetTrialData {};
class CTrialPositioningData : public CGetTrialData {};
class CTrialHomingData : public CGetTrialData {};
class CTrialOtherData : public CGetTrialData {};
class CTrialEasyTunningData : public CGetTrialData {};
class CTrialEasyTuneParaSetData : public CGetTrialData {};

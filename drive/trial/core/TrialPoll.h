// The poll every trial mode page runs on the window's poll worker: one open
// of the station, then monitor data, command-sequence mode, current alarm,
// the page's own step and the model code (P3.99), stopping at the first
// failure, and one close of the handle it opened. GUI-free.
#pragma once

#include "GetTrialData.h"

#include <atomic>
#include <cstdint>

// The page's own step between the alarm and the model code.
enum class TrialOwnStep {
    None,              // jog, homing
    PositioningStatus, // positioning: the 49-byte status
    OtherMonitor,      // other functions: monitor items 23, 24, 17, 18
    TuningStatus,      // easy tuning: the 34-byte tuning status
};

// Monitor items the other-functions page reads as its own step.
inline constexpr u8 kTrialOtherMonitorItems[kTrialMonitorItems] = {23, 24, 17, 18};

// What a poll leaves behind. A step that succeeded has written its fields;
// the fields of the failing step and those after it keep their values.
struct TrialPollData {
    int modelCode = 0;  // P3.99
    u8 driveState = 0;  // command-sequence reply byte 2
    u8 controlMode = 0; // command-sequence reply byte 3
    std::int32_t values[kTrialMonitorItems] = {};
    u8 alarmReply[kTrialAlarmReplyBytes] = {}; // byte 0 the alarm code
    u8 positioningStatus[kTrialPositioningStatusBytes] = {};
    std::int32_t otherValues[kTrialMonitorItems] = {};
    u8 tuningStatus[kTrialTuningStatusBytes] = {};
};

// Runs the poll against `station`. Returns 0, kTrialOpenFailed when the
// station cannot be opened (nothing else is sent), the first failing step's
// result, or kTrialAborted when `stop` was set before a step (checked between
// the drive calls; the opened handle is still closed).
short RunTrialPoll(CGetTrialData& data, int station, const u8 items[kTrialMonitorItems], TrialOwnStep ownStep,
                   TrialPollData& inOut, const std::atomic<bool>* stop = nullptr);

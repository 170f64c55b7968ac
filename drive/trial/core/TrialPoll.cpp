/*
 * Performs one poll of a station and gathers the replies in the page's TrialPollData. RunTrialPoll
 * owns the station handle and RunSteps does the reading in between, so a failure or stop inside
 * the steps still comes back through the close. A nonzero result ends the sequence and is handed
 * to the caller unchanged.
 */
#include "TrialPoll.h"

#include <cstring>
#include <functional>

namespace {

// Without a flag the poll cannot be stopped early.
bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load();
}

short RunOwnStep(CGetTrialData& data, int station, TrialOwnStep ownStep, TrialPollData& inOut) {
    switch (ownStep) {
    case TrialOwnStep::None:
        return 0;
    case TrialOwnStep::PositioningStatus: {
        // The reply lands in a local buffer first, so a read that fails partway cannot leave a
        // mixture of old and new bytes in the page's block.
        u8 reply[kTrialPositioningStatusBytes] = {};
        const short r = data.ReadPositioningStatus(station, reply);
        if (r == 0)
            std::memcpy(inOut.positioningStatus, reply, sizeof reply);
        return r;
    }
    case TrialOwnStep::OtherMonitor:
        return data.ReadMonitorData(station, kTrialOtherMonitorItems, kTrialMonitorItems, inOut.otherValues);
    case TrialOwnStep::TuningStatus:
        return data.ReadTuningStatus(station, inOut.tuningStatus);
    }
    return 0;
}

short RunSteps(CGetTrialData& data, int station, const u8 items[kTrialMonitorItems], TrialOwnStep ownStep,
               TrialPollData& inOut, const std::atomic<bool>* stop) {
    // Each step writes its fields only when it succeeds, so a failed step
    // leaves the page's last values.
    std::int32_t values[kTrialMonitorItems] = {};
    // The order matters to the page: when its own step fails, the model code is not read in that
    // poll and keeps its earlier value. The lambdas capture locals by reference, so they must not
    // outlive this call.
    const std::function<short()> steps[] = {
        [&] {
            const short r = data.ReadMonitorData(station, items, kTrialMonitorItems, values);
            if (r == 0)
                std::memcpy(inOut.values, values, sizeof values);
            return r;
        },
        [&] { return data.ReadCommandSeqMode(station, &inOut.driveState, &inOut.controlMode); },
        [&] {
            u8 reply[kTrialAlarmReplyBytes] = {};
            const short r = data.ReadCurrentAlarm(station, reply);
            if (r == 0)
                std::memcpy(inOut.alarmReply, reply, sizeof reply);
            return r;
        },
        [&] { return RunOwnStep(data, station, ownStep, inOut); },
        [&] {
            int modelCode = 0;
            const short r = data.ReadParameters(station, 3, 99, 1, &modelCode);
            if (r == 0)
                inOut.modelCode = modelCode;
            return r;
        },
    };
    for (const auto& step : steps) {
        // The flag is looked at between drive calls, so a stop waits for the call in progress.
        // Fields written by the steps already done stay updated after an abort.
        if (Stopped(stop))
            return kTrialAborted;
        if (const short r = step(); r != 0)
            return r;
    }
    return 0;
}

} // namespace

short RunTrialPoll(CGetTrialData& data, int station, const u8 items[kTrialMonitorItems], TrialOwnStep ownStep,
                   TrialPollData& inOut, const std::atomic<bool>* stop) {
    if (Stopped(stop))
        return kTrialAborted;
    int net = 0;
    // A failed open returns before the close, since there is no handle to give back.
    if (const short r = data.OpenStation(station, &net); r != 0)
        return r;
    const short result = RunSteps(data, station, items, ownStep, inOut, stop);
    data.CloseStation(net);
    return result;
}

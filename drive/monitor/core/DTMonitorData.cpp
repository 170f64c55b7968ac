/*
 * Reads the status page's blocks from the drive and writes one parameter, each within its own open
 * and close. Read reduces every failure or stop to 1, while WriteP124 passes the failing call's
 * own code on.
 */
#include "DTMonitorData.h"

#include "Cindral.h"

namespace {
constexpr int kParameterReplyBytes = 8;
} // namespace

short CDTMonitorData::Read(int station, Data& inOut, const std::atomic<bool>* stop) {
    int net = 0;
    if (openStation(station, &net) != 0)
        return 1;
    const std::uint8_t dataType[1] = {};
    std::uint8_t reply[kParameterReplyBytes] = {};
    int model = 0;
    if (readPara(station, 3, 99, 1, dataType, reply, &model) == 0)
        inOut.modelCode = model;
    std::uint16_t scratch = 0;
    const auto stopped = [stop] { return stop && stop->load(); };
    // The blocks go straight into `inOut`, so a stop after this one leaves new monitor values
    // beside the old positioning and alarm. The flag is asked again before each block.
    short result = stopped() ? 1 : Onc_All_Mon_Rd(station, &scratch, inOut.allMonitor.data());
    if (result == 0)
        result = stopped() ? 1 : Onc_Positioning_Status_Rd(station, &scratch, inOut.positioning.data());
    if (result == 0)
        result = stopped() ? 1 : Onc_Current_Alarm_Rd(station, &scratch, inOut.alarm.data());
    Onc_Net_Close(net);
    return result == 0 ? 0 : 1;
}

short CDTMonitorData::WriteP124(int station, int value) {
    int net = 0;
    if (const short opened = openStation(station, &net); opened != 0)
        return opened;
    const std::uint8_t dataType[1] = {};
    std::uint8_t reply[kParameterReplyBytes] = {};
    const short result = writePara(station, 1, 24, 1, dataType, reply, &value);
    Onc_Net_Close(net);
    return result;
}

/*
 * Works out the terminal levels from the function codes held in parameter group 3. The assignments
 * are read again on each call, so a changed parameter shows at the next one. The last two digits
 * of a code name the function and an added 100 inverts its logic; EditPermitOff decodes inputs
 * this way, Outputs the outputs, and Reply packs both sides into one message.
 */
#include "DriveTerminals.h"

#include "DriveProtocol.h"

namespace sim {

int DriveTerminals::InputFunction(const DriveParams& params, int i) const {
    return params.Value(3, (m_io16 ? 9 : 1) + i, 0);
}

int DriveTerminals::OutputFunction(const DriveParams& params, int i) const {
    return params.Value(3, (m_io16 ? 56 : 51) + i, 0);
}

bool DriveTerminals::EditPermitOff(const DriveParams& params) const {
    for (int i = 0; i < InputCount(); ++i) {
        const int code = InputFunction(params, i);
        if (code % 100 != kInputEditPermit)
            continue;
        const bool level = (m_inputs >> i) & 1u;
        const bool active = code >= 100 ? !level : level;
        // One inactive input is enough, even if another edit-permit input is active. With code 155
        // a high level is the inactive one.
        if (!active)
            return true;
    }
    return false;
}

std::uint32_t DriveTerminals::Outputs(const DriveParams& params, const Signals& s) const {
    std::uint32_t levels = 0;
    for (int i = 0; i < OutputCount(); ++i) {
        const int code = OutputFunction(params, i);
        bool on = false;
        switch (code % 100) {
        case kOutNone: // an output without a function is the script's to switch
            on = (m_scriptOutputs >> i) & 1u;
            break;
        case kOutReady:
            on = s.ready;
            break;
        case kOutServoOn:
            on = s.servoOn;
            break;
        case kOutAlarm:
            on = s.alarm;
            break;
        case kOutNoAlarm:
            on = !s.alarm;
            break;
        case kOutInPosition:
            on = s.inPosition;
            break;
        case kOutZeroSpeed:
            on = s.zeroSpeed;
            break;
        case kOutHomingDone:
            on = s.homingDone;
            break;
        case kOutPositioning:
            on = s.positioning;
            break;
        default:
            // Leaves before the inversion below, so an unknown code such as 150 does not switch
            // the output on.
            continue; // unassigned or a function without an output: stays off
        }
        if (code >= 100)
            on = !on;
        if (on)
            levels |= 1u << i;
    }
    return levels;
}

Bytes DriveTerminals::Reply(const DriveParams& params, const Signals& state) const {
    Bytes reply = StatusReply(kStatusOk, 10);
    reply[2] = static_cast<std::uint8_t>(m_inputs);
    reply[3] = static_cast<std::uint8_t>(m_inputs);
    reply[4] = static_cast<std::uint8_t>(m_inputs >> 8);
    const std::uint32_t outputs = Outputs(params, state);
    // Outputs 1 and 6 on give 0x21, packed as 0x01 | 0x420 = 0x421.
    PutU32LE(reply, 6, (outputs & 0x1Fu) | (outputs & 0xFFFFu) << 5);
    return reply;
}

} // namespace sim

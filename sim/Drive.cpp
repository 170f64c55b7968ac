#include "Drive.h"

#include "DriveProtocol.h"
#include "DriveState.h"

#include <algorithm>

namespace sim {
namespace {
// How long the drive does not answer after a software reset.
constexpr auto kRestartTime = std::chrono::milliseconds(300);
constexpr std::int32_t kResetCommand = 9999;
} // namespace

Drive::Drive(int station, std::shared_ptr<const cindral::ModelDef> model)
    : m_station(station), m_model(std::move(model)), m_state(std::make_unique<State>(*m_model)) {}

Drive::~Drive() = default;

bool Drive::Answers(Clock::time_point now) {
    if (m_state->restartAt && now < *m_state->restartAt)
        return false;
    if (m_state->restartAt) {
        // The restart is over: the drive comes back with servo off, motion
        // stopped and alarms cleared; parameters keep their values.
        m_state->restartAt.reset();
        m_state->params.Set(3, 98, 0);
        m_state->servoOn = false;
        m_state->alarm = 0;
    }
    return true;
}

int Drive::ReadParams(Clock::time_point now, int group, int firstNumber, int count,
                      std::vector<std::int32_t>& out) {
    Answers(now);
    return m_state->params.Read(group, firstNumber, count, out);
}

int Drive::WriteParams(Clock::time_point now, int group, int firstNumber,
                       const std::vector<std::int32_t>& values, std::uint16_t& refusalStatus,
                       int& refusedIndex) {
    Answers(now);
    DriveParams::WriteGate gate;
    gate.protectedByParam = m_state->params.Value(2, 74) != 0;
    const int result = m_state->params.Write(group, firstNumber, values, gate, refusalStatus, refusedIndex);
    if (result != kAccessOk)
        return result;
    const int start = 99 * (group - 1) + firstNumber;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int index = start + static_cast<int>(k);
        if (index == 99 * 2 + 98 && values[k] == kResetCommand)
            m_state->restartAt = now + kRestartTime;
    }
    return kAccessOk;
}

bool Drive::HasParam(int group, int number) const {
    return m_state->params.Has(group, number);
}

Bytes Drive::Execute(Clock::time_point now, std::uint8_t command, const Bytes& args) {
    Answers(now);
    (void)args;
    switch (command) {
    case kCmdStationCheck: {
        // st, state byte (bit 0 alarm active, bit 7 servo on), 0.
        Bytes reply = StatusReply(kStatusOk, 4);
        reply[2] =
            static_cast<std::uint8_t>((m_state->alarm != 0 ? 0x01 : 0) | (m_state->servoOn ? 0x80 : 0));
        return reply;
    }
    case kCmdIdentity: {
        // st, kind, type, model code s32 LE, ROM (4), name (16, NUL-padded).
        Bytes reply = StatusReply(kStatusOk, 28);
        reply[2] = static_cast<std::uint8_t>(m_model->kind);
        reply[3] = static_cast<std::uint8_t>(m_model->type);
        PutS32LE(reply, 4, m_state->params.Value(3, 99, m_model->code));
        for (std::size_t i = 0; i < 4 && i < m_model->rom.size(); ++i)
            reply[8 + i] = static_cast<std::uint8_t>(m_model->rom[i]);
        for (std::size_t i = 0; i < 15 && i < m_model->name.size(); ++i)
            reply[12 + i] = static_cast<std::uint8_t>(m_model->name[i]);
        return reply;
    }
    default:
        return StatusReply(kStatusUnknownCommand);
    }
}

void Drive::RaiseAlarm(Clock::time_point now, int code) {
    Answers(now);
    m_state->alarm = std::clamp(code, 0, 63);
    if (m_state->alarm != 0)
        m_state->servoOn = false;
}
void Drive::SetInputs(std::uint32_t levels) {
    m_state->inputs = levels;
}
void Drive::ForceTrigger(Clock::time_point) {}
void Drive::RaiseScriptError(Clock::time_point, int) {}
void Drive::EnqueuePrint(const std::string&) {}
void Drive::LockUpload(bool) {}
void Drive::RefuseClear(bool) {}

bool Drive::ServoOn() const {
    return m_state->servoOn;
}
std::int32_t Drive::Position() const {
    return m_state->position;
}
int Drive::CurrentAlarm() const {
    return m_state->alarm;
}

} // namespace sim

// The drive as the script's drive functions see it.
#include "DriveProtocol.h"
#include "DriveState.h"

#include <cmath>

namespace sim {

std::unique_ptr<ScriptHost> DriveState::MakeScriptHost() {
    class StateScriptHost final : public ScriptHost {
    public:
        // The host works on the drive state through this reference and owns nothing, so it must
        // not outlive the state it was made from.
        explicit StateScriptHost(DriveState& state) : m_s(state) {}

        std::optional<std::int32_t> ReadParam(int group, int number) override {
            if (!m_s.params.Has(group, number))
                return std::nullopt;
            // Has() comes first so that a parameter the drive lacks reaches the script as no
            // value, not as some number.
            return m_s.params.Value(group, number);
        }
        bool WriteParam(int group, int number, std::int32_t value) override {
            std::uint16_t status = 0;
            int refused = -1;
            // The status word and the refused index are filled in but go no further: the script
            // learns only whether access was granted.
            return m_s.WriteParams(group, number, {value}, status, refused) == kAccessOk;
        }
        bool ServoOn() override {
            // A standing alarm keeps the servo off and leaves the motion untouched.
            if (m_s.alarms.Current() != 0)
                return false;
            m_s.motion.SetServo(true);
            return true;
        }
        void ServoOff() override { m_s.ServoOff(); }
        bool IsServoOn() override { return m_s.motion.ServoOn(); }
        bool Input(int terminal) override {
            // Terminals count from 1 and bits from 0, so terminal 3 is bit 2. A terminal past the
            // last one reads as off, and the shift is not made.
            return terminal <= m_s.terminals.InputCount() &&
                   ((m_s.terminals.Inputs() >> (terminal - 1)) & 1u);
        }
        bool Output(int terminal) override {
            return terminal <= m_s.terminals.OutputCount() &&
                   ((m_s.terminals.Outputs(m_s.params, m_s.OutputSignals()) >> (terminal - 1)) & 1u);
        }
        void SetOutput(int terminal, bool on) override {
            if (terminal <= m_s.terminals.OutputCount())
                m_s.terminals.SetScriptOutput(terminal - 1, on);
        }
        int Alarm() override { return m_s.alarms.Current(); }
        bool ResetAlarm() override {
            m_s.alarms.Reset(); // the causes the simulator knows are gone once raised
            return true;
        }
        int AlarmHistory(int entry) override { return GetU16LE(m_s.alarms.HistoryRecords(entry, 1), 0); }
        std::int32_t Position() override { return m_s.motion.Position(); }
        std::int32_t SpeedRpm() override {
            // Rounds to the nearest whole rpm: 0.3 rpm reads as 0 here while Moving(), which tests
            // the unrounded speed, still says true.
            return static_cast<std::int32_t>(std::lround(m_s.motion.SpeedRpm()));
        }
        bool Moving() override { return m_s.motion.SpeedRpm() != 0.0; }
        bool Homed() override { return m_s.motion.Homed(); }

    private:
        DriveState& m_s;
    };
    return std::make_unique<StateScriptHost>(*this);
}

} // namespace sim

// The drive's I/O terminals: input levels (set from outside, as wired), the
// functions assigned to them, the output levels those functions give, and
// the 10-byte terminal reply. Two variants: a drive with 8 inputs and 5
// outputs takes input i's function from P3.i (1..24) and output i's from
// P3.(50 + i) (1..21); a 16-in/16-out drive takes input i's from P3.(8 + i)
// and output i's from P3.(55 + i) (1..16 each).
#pragma once

#include "DriveParams.h"
#include "DriveTypes.h"

#include <cstdint>

namespace sim {

class DriveTerminals {
public:
    static constexpr int kInputs = 24;
    static constexpr int kOutputs = 21;
    static constexpr int kInputs16 = 16;
    static constexpr int kOutputs16 = 16;
    // Function codes; +100 is the same function with inverted logic.
    static constexpr int kInputEditPermit = 55;
    enum OutputFunction {
        kOutNone = 0,
        kOutReady = 1,
        kOutServoOn = 2,
        kOutAlarm = 3,
        kOutInPosition = 4,
        kOutZeroSpeed = 5,
        kOutHomingDone = 6,
        kOutPositioning = 7,
        kOutNoAlarm = 76, // on while no alarm: an alarm contact that opens
    };
    // The states the output functions report.
    struct Signals {
        bool ready = false;
        bool servoOn = false;
        bool alarm = false;
        bool inPosition = false;
        bool zeroSpeed = false;
        bool homingDone = false;
        bool positioning = false;
    };

    // Inputs 1, 2 and 5 on: a drive wired with its enable inputs closed.
    static constexpr std::uint32_t kDefaultInputs = 0x13;

    explicit DriveTerminals(bool io16 = false) : m_io16(io16) {}

    // The level the script gives output `i` (0-based) while no function is assigned to it.
    void SetScriptOutput(int i, bool on) {
        m_scriptOutputs = on ? (m_scriptOutputs | 1u << i) : (m_scriptOutputs & ~(1u << i));
    }
    void ResetScriptOutputs() { m_scriptOutputs = 0; }
    int InputCount() const { return m_io16 ? kInputs16 : kInputs; }
    int OutputCount() const { return m_io16 ? kOutputs16 : kOutputs; }
    std::uint32_t Inputs() const { return m_inputs; }
    void SetInputs(std::uint32_t levels) { m_inputs = levels & ((1u << kInputs) - 1); }

    // True when an input is assigned "edit permit" and that function is not active.
    bool EditPermitOff(const DriveParams& params) const;
    // Output levels, bit i = output i + 1.
    std::uint32_t Outputs(const DriveParams& params, const Signals& state) const;

    // The terminal reply (status + 8 bytes), both page layouts at once:
    // byte 2 inputs 1..8; bytes 3..4 inputs 1..16; the u32 LE at 6 holds
    // outputs 1..5 in bits 0..4 and outputs 1..16 in bits 5..20.
    Bytes Reply(const DriveParams& params, const Signals& state) const;

private:
    // The assignment of input / output `i` (0-based).
    int InputFunction(const DriveParams& params, int i) const;
    int OutputFunction(const DriveParams& params, int i) const;

    bool m_io16;
    std::uint32_t m_scriptOutputs = 0;
    std::uint32_t m_inputs = kDefaultInputs;
};

} // namespace sim

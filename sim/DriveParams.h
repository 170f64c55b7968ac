// The drive's parameter store: every parameter of the model definition with
// its raw value, reads and all-or-nothing writes of consecutive parameters.
#pragma once

#include "DriveModel.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace sim {

class DriveParams {
public:
    explicit DriveParams(const cindral::ModelDef& model);

    // False also for a parameter the drive is made to lack.
    bool Has(int group, int number) const;
    // A test hook: the drive lacks P<group>.<number> on the link, so every
    // read or write that covers it ends with kAccessNoSuchParam; its value
    // stays for the drive's own use.
    void SetLacking(int group, int number, bool lacking);
    // The raw value, or `fallback` when the model has no such parameter.
    std::int32_t Value(int group, int number, std::int32_t fallback = 0) const;
    // Sets a value the drive changes by itself (no checks); ignored for unknown parameters.
    void Set(int group, int number, std::int32_t value);

    // Reads `count` parameters from P<group>.<first> on, in register order
    // (number 99 of a group is followed by number 1 of the next group).
    // Returns a ParamAccessResult.
    int Read(int group, int first, int count, std::vector<std::int32_t>& out) const;

    // Why a write may be refused beyond the parameter's own attributes.
    struct WriteGate {
        bool protectedByParam = false; // P2.74 nonzero: only P2.74 itself is writable
        bool editPermitOff = false;    // an "edit permit" input is off
    };
    // Checks every value and stores all or none. On refusal `status` and
    // `refusedIndex` say why and which. Returns a ParamAccessResult.
    int Write(int group, int first, const std::vector<std::int32_t>& values, WriteGate gate,
              std::uint16_t& status, int& refusedIndex);

    void ResetToDefaults();

private:
    struct Slot {
        const cindral::ParamDef* def;
        std::int32_t value;
    };
    static int IndexOf(int group, int number) { return 99 * (group - 1) + number; }
    const cindral::ModelDef& m_model;
    std::map<int, Slot> m_slots; // by index 99 × (group − 1) + number
    std::set<int> m_lacking;     // indexes the link does not reach
};

} // namespace sim

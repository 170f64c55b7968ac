/*
 * Holds the raw parameter values in a map under a flat index, so a run of consecutive parameters
 * is a run of consecutive keys and passes from one group to the next by itself. Read and Write
 * serve the link and honour the set of lacking parameters, while Value and Set look only at the
 * slots. The slots point into the model definition, which must therefore outlive this object.
 */
#include "DriveParams.h"

#include "DriveProtocol.h"

namespace sim {
namespace {
// Longest run one request may carry (125 registers, two per parameter).
constexpr int kMaxRun = 62;
} // namespace

DriveParams::DriveParams(const cindral::ModelDef& model) : m_model(model) {
    ResetToDefaults();
}

// Leaves m_lacking alone, so a parameter the drive was made to lack stays out of reach after a
// reset.
void DriveParams::ResetToDefaults() {
    m_slots.clear();
    for (const auto& def : m_model.params)
        m_slots[IndexOf(def.group, def.number)] = Slot{&def, def.defaultValue};
}

bool DriveParams::Has(int group, int number) const {
    const int index = IndexOf(group, number);
    return m_slots.count(index) != 0 && m_lacking.count(index) == 0;
}

void DriveParams::SetLacking(int group, int number, bool lacking) {
    if (lacking)
        m_lacking.insert(IndexOf(group, number));
    else
        m_lacking.erase(IndexOf(group, number));
}

std::int32_t DriveParams::Value(int group, int number, std::int32_t fallback) const {
    const auto it = m_slots.find(IndexOf(group, number));
    return it == m_slots.end() ? fallback : it->second.value;
}

void DriveParams::Set(int group, int number, std::int32_t value) {
    const auto it = m_slots.find(IndexOf(group, number));
    if (it != m_slots.end())
        it->second.value = value;
}

int DriveParams::Read(int group, int first, int count, std::vector<std::int32_t>& out) const {
    out.clear();
    if (group < 1 || group > 4 || first < 1 || first > 99 || count < 1 || count > kMaxRun)
        return kAccessBadValue;
    // Values gather here first, so a run that fails midway leaves `out` empty instead of half
    // filled.
    std::vector<std::int32_t> values;
    // From P1.98 a count of 3 gives indexes 98, 99 and 100, which are P1.98, P1.99 and P2.1.
    const int start = IndexOf(group, first);
    for (int i = start; i < start + count; ++i) {
        const auto it = m_slots.find(i);
        if (it == m_slots.end() || m_lacking.count(i) != 0)
            return kAccessNoSuchParam;
        values.push_back(it->second.value);
    }
    out = std::move(values);
    return kAccessOk;
}

int DriveParams::Write(int group, int first, const std::vector<std::int32_t>& values, WriteGate gate,
                       std::uint16_t& status, int& refusedIndex) {
    status = kStatusOk;
    refusedIndex = -1;
    const int count = static_cast<int>(values.size());
    if (group < 1 || group > 4 || first < 1 || first > 99 || count < 1 || count > kMaxRun) {
        status = kStatusNoSuchParam;
        refusedIndex = 0;
        return kAccessBadValue;
    }
    const int start = IndexOf(group, first);
    // k is the offset within the run, not the parameter number.
    const auto refuse = [&](int k, int result, std::uint16_t why) {
        status = why;
        refusedIndex = k;
        return result;
    };
    for (int k = 0; k < count; ++k) {
        const auto it = m_slots.find(start + k);
        if (it == m_slots.end() || m_lacking.count(start + k) != 0)
            return refuse(k, kAccessNoSuchParam, kStatusNoSuchParam);
        const cindral::ParamDef& def = *it->second.def;
        if (def.readOnly)
            return refuse(k, kAccessRefused, kStatusReadOnly);
        // P2.74 is exempt so that protection can be lifted again; the edit permit below still
        // applies to it.
        const bool isProtectionItself = def.group == 2 && def.number == 74;
        if (gate.protectedByParam && !isProtectionItself)
            return refuse(k, kAccessRefused, kStatusWriteProtected);
        if (gate.editPermitOff)
            return refuse(k, kAccessRefused, kStatusEditPermitOff);
        if (!def.InRange(values[k]))
            return refuse(k, kAccessBadValue, kStatusOutOfRange);
    }
    // Reached only when each value passed, which makes the write all or nothing; the slots exist,
    // so the map does not grow.
    for (int k = 0; k < count; ++k)
        m_slots[start + k].value = values[k];
    return kAccessOk;
}

} // namespace sim

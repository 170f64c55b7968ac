/*
 * Checks one value against related parameters of the same set, and lowers dependent values that
 * exceed the motor's speed limit. Both jobs find partners by group and number; an index of 0 means
 * the set lacks that parameter, and the rule is then passed over. RestrictionOf only judges a
 * proposed value, while ApplyLimitsOf writes to the set.
 */
#include "ParaSetRules.h"

#include "ParaSetModel.h"
#include "ResultCodes.h"

#include <cmath>
#include <cstring>

namespace cindral {
namespace {

struct Param {
    int group;
    int number;
};

// P1.42 (maximum motor speed) limits the speeds the drive is asked to run.
constexpr Param kSpeedLimit{1, 42};
constexpr Param kLimitedSpeeds[] = {{1, 43}, {1, 44}, {1, 26}, {1, 40}};
// P1.30 / P1.31: electronic gear numerator and denominator.
constexpr Param kGearNumerator{1, 30};
constexpr Param kGearDenominator{1, 31};
constexpr double kGearRatioMax = 1000.0;

bool Is(const SPrdPara_Entry& e, Param p) {
    return e.group == p.group && e.number == p.number;
}

int EntryOf(const SPrdPara_Data* set, Param p) {
    return FindEntry(set, p.group, p.number);
}

// `entry` counts from 1, so a 0 from EntryOf must be ruled out first or the index falls before the
// array.
double ValueOf(const SPrdPara_Data* set, int entry) {
    return set->entries[entry - 1].value;
}

} // namespace

short RestrictionOf(const SPrdPara_Data* set, int entry, double value) {
    const SPrdPara_Entry& e = set->entries[entry - 1];
    for (Param limited : kLimitedSpeeds) {
        if (!Is(e, limited))
            continue;
        const int limit = EntryOf(set, kSpeedLimit);
        if (limit != 0 && std::fabs(value) > ValueOf(set, limit))
            return -41;
    }
    if (Is(e, kGearNumerator) || Is(e, kGearDenominator)) {
        const int numerator = EntryOf(set, kGearNumerator);
        const int denominator = EntryOf(set, kGearDenominator);
        if (numerator != 0 && denominator != 0) {
            // The proposed value replaces the stored one of its own entry. With a stored
            // denominator of 2, numerator 3000 gives 1500 and −42, while 2000 gives exactly 1000
            // and passes.
            const double n = Is(e, kGearNumerator) ? value : ValueOf(set, numerator);
            const double d = Is(e, kGearDenominator) ? value : ValueOf(set, denominator);
            if (n <= 0 || d <= 0 || n / d > kGearRatioMax || d / n > kGearRatioMax)
                return -42;
        }
    }
    return kOk;
}

bool LimitsOthers(const char* code) {
    return code && std::strcmp(code, "142") == 0;
}

int ApplyLimitsOf(SPrdPara_Data* set, int entry) {
    const SPrdPara_Entry& limit = set->entries[entry - 1];
    if (!Is(limit, kSpeedLimit))
        return 0;
    int changed = 0;
    for (Param limited : kLimitedSpeeds) {
        const int i = EntryOf(set, limited);
        if (i == 0)
            continue;
        SPrdPara_Entry& e = set->entries[i - 1];
        if (std::fabs(e.value) <= limit.value)
            continue;
        // Keeps the direction: with a limit of 3000 and a minimum of -5000, -4500 becomes -3000.
        e.value = std::copysign(std::fmax(limit.value, e.minimum), e.value);
        e.value = std::fmin(std::fmax(e.value, e.minimum), e.maximum);
        e.changed = 1;
        ++changed;
    }
    return changed;
}

} // namespace cindral

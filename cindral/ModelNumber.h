// The model number by which the model texts and the variant list name a
// model (getModelName, getModelListItem): the 16-bit model code of P3.91,
// plus 20,000 when the variant digit of P3.99 is 7, plus 10,000 when it is 8,
// plus the set kind × 100,000. The variant digit is the tens digit of a P3.99
// raw value above 1000; smaller values have none.
#pragma once

#include <cstdint>

namespace cindral {

inline constexpr int kNoVariantDigit = -1;

constexpr int VariantDigitOf(int raw699) {
    return raw699 > 1000 ? raw699 % 100 / 10 : kNoVariantDigit;
}

constexpr int ModelNumberOf(int setKind, std::int16_t code691, int raw699) {
    const int digit = VariantDigitOf(raw699);
    return code691 + (digit == 7 ? 20000 : 0) + (digit == 8 ? 10000 : 0) + setKind * 100000;
}

} // namespace cindral

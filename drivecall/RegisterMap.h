// Where things lie in a drive's holding registers (docs/link-protocol.md,
// sections 4 and 5).
#pragma once

namespace drivecall {

// The first of the two registers of parameter P<group>.<number>.
inline int ParameterRegister(int group, int number) {
    const int index = 99 * (group - 1) + number;
    return 0x4000 + 256 * (index / 99) + 2 * (index % 99);
}

// The refusal detail of the last refused parameter write: the refused
// parameter's first register, then the status word.
inline constexpr int kRefusalDetail = 0x3F00;

} // namespace drivecall

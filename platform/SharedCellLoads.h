// Loads of memory that another thread writes while it is read: the cells of
// sample buffers (relaxed: a cell is never torn, but may come from before or
// after a concurrent store) and the index fields that publish them (acquire:
// a reader that loads a count sees every cell stored below it). The trace
// acquisition library and the plot widget both read its buffers through
// these, so the rule lives in one place. No lock, never a wait.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

static_assert(std::atomic_ref<std::int32_t>::required_alignment <= alignof(std::int32_t));
static_assert(std::atomic_ref<std::int16_t>::required_alignment <= alignof(std::int16_t));
static_assert(std::atomic_ref<std::uint8_t>::required_alignment <= alignof(std::uint8_t));

template <typename T> inline T LoadShared(const T& field, std::memory_order order) {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(order);
}

// An index field (a count, a start, a write position) published with release.
inline std::int32_t LoadIndex(const std::int32_t& field) {
    return LoadShared(field, std::memory_order_acquire);
}

// One cell of a channel buffer, the bank buffer or a bit array.
inline std::int32_t LoadSample(const std::int32_t* buffer, int index) {
    return LoadShared(buffer[index], std::memory_order_relaxed);
}
inline std::int16_t LoadBank(const std::int16_t* bank, int index) {
    return LoadShared(bank[index], std::memory_order_relaxed);
}
inline std::uint8_t LoadBit(const std::uint8_t* bits, int index) {
    return LoadShared(bits[index], std::memory_order_relaxed);
}

} // namespace platform

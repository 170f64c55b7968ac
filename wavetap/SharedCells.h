// The library's writes to memory that readers outside it load while a capture
// runs (Wavetap.h's Load... functions): cells relaxed, indexes with release,
// so that a reader that loads an index sees the cells stored before it.
#pragma once

#include "Wavetap.h"

#include <atomic>

namespace wavetap {

template <typename T> inline void StoreShared(T& field, T value, std::memory_order order) {
    std::atomic_ref<T>(field).store(value, order);
}

// An index field of an area or the command block.
inline void PublishIndex(int32_t& field, int32_t value) {
    StoreShared(field, value, std::memory_order_release);
}
// The library's own reading of an index it alone writes.
inline int32_t ReadIndex(const int32_t& field) {
    return LoadShared(field, std::memory_order_acquire);
}

inline void StoreSample(int32_t* buffer, int index, int32_t value) {
    StoreShared(buffer[index], value, std::memory_order_relaxed);
}
inline void StoreBank(int16_t* bank, int index, int16_t value) {
    StoreShared(bank[index], value, std::memory_order_relaxed);
}
inline void StoreBit(uint8_t* bits, int index, uint8_t value) {
    StoreShared(bits[index], value, std::memory_order_relaxed);
}

} // namespace wavetap

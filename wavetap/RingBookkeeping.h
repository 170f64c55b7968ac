// The ring bookkeeping of an area that every store uses: where a store's
// samples go and how the indexes advance after each sample. The indexes are
// worked on in a copy and published to the area in one step, so a reader
// never sees Count ahead of the samples.
#pragma once

#include "Wavetap.h"

namespace wavetap {

class CRingIndexes {
public:
    explicit CRingIndexes(const STraceArea& area);

    // Index of a store's first sample: 0 when Write is 0, else Write + 1. A
    // store writes its samples to consecutive indexes from there.
    int32_t Base() const { return m_write == 0 ? 0 : m_write + 1; }
    // Samples that fit from Base() to the end of the buffers.
    int32_t Room() const { return m_capacity - Base(); }

    // After each sample: Write moves on (wrapping at Capacity) once the area
    // holds a sample, Count grows up to Capacity, and Start follows Write
    // when it catches up with it.
    void Advance();

    // Start and Write, then Count, with release.
    void Publish(STraceArea& area) const;

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    int32_t Start() const { return m_start; }
    int32_t Write() const { return m_write; }

private:
    int32_t m_capacity;
    int32_t m_count;
    int32_t m_start;
    int32_t m_write;
};

} // namespace wavetap

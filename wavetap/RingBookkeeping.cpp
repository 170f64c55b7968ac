/*
 * Copies an area's indexes, steps the copy sample by sample and writes it back with Count last.
 */
#include "RingBookkeeping.h"

#include "SharedCells.h"

namespace wavetap {

CRingIndexes::CRingIndexes(const STraceArea& area)
    : m_capacity(area.Capacity), m_count(ReadIndex(area.Count)), m_start(ReadIndex(area.Start)),
      m_write(ReadIndex(area.Write)) {}

void CRingIndexes::Advance() {
    // The first sample sits at index 0, so Write stays there; the second one moves it to 1.
    if (m_count > 0 && ++m_write >= m_capacity)
        m_write = 0;
    if (++m_count >= m_capacity) {
        m_count = m_capacity;
    } else if (m_write != 0 && m_write == m_start && ++m_start >= m_capacity) {
        m_start = 0;
    }
}

void CRingIndexes::Publish(STraceArea& area) const {
    PublishIndex(area.Start, m_start);
    PublishIndex(area.Write, m_write);
    PublishIndex(area.Count, m_count);
}

} // namespace wavetap

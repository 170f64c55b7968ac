// The data area exports: channel buffers of the registered areas and the
// bank status buffer. Each ends the acquisition thread and a read-out storing
// into what it frees before it frees it.
#include "AreaBuffers.h"
#include "ReadoutGuard.h"
#include "TrgAcs.h"

#include <cstdlib>
#include <cstring>

using namespace wavetap;

namespace {

bool BufferBytesOk(int bytes) {
    return bytes > 0 && bytes <= kMaxBufferBytes;
}

} // namespace

// Allocates all four buffers before the old ones are freed, but frees the old ones even when an
// allocation failed. The caller holds the store mutex and has ended whatever stores into the area.
bool wavetap::ReplaceAreaBuffers(STraceArea& area, int bytes, bool zeroed) {
    int32_t* fresh[4] = {};
    bool allocated = true;
    for (int32_t*& buffer : fresh) {
        buffer = static_cast<int32_t*>(zeroed ? std::calloc(1, static_cast<std::size_t>(bytes))
                                              : std::malloc(static_cast<std::size_t>(bytes)));
        allocated = allocated && buffer;
    }
    CTrgAcs::FreeAreaBuffers(area);
    if (!allocated) {
        // Buffers that were not allocated are null here, which free ignores.
        for (int32_t* buffer : fresh)
            std::free(buffer);
        return false;
    }
    std::memcpy(area.Data, fresh, sizeof fresh);
    TheTrgAcs().SampleMoves.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void wavetap::FreeBankBuffer() {
    std::free(g_pBankBuff);
    g_pBankBuff = nullptr;
    g_nBankEntries = 0;
}

// Leaves a null buffer with 0 entries when the allocation fails. Entries are 2 bytes, so 800 bytes
// give 400, all starting at 0.
bool wavetap::ReplaceBankBuffer(int evenBytes) {
    FreeBankBuffer();
    auto* bank = static_cast<int16_t*>(std::calloc(1, static_cast<std::size_t>(evenBytes)));
    if (!bank)
        return false;
    g_pBankBuff = bank;
    g_nBankEntries = evenBytes / 2;
    return true;
}

namespace {

// A bad id or a null area returns 0 without setting an error; a bad size or a failed allocation
// sets one. The table entry changes only on success.
int RegisterArea(const char* exportName, STraceArea** table, int id, STraceArea* area, int bytes,
                 bool zeroed) {
    LogEntry(exportName);
    if (id < 1 || id > kAreaIds || !area)
        return 0;
    CTrgAcs& acs = TheTrgAcs();
    if (!BufferBytesOk(bytes)) {
        acs.SetError(WAVETAP_ERROR_BAD_ARGUMENT);
        return 0;
    }
    // Both waits come before the lock: the acquisition thread needs the store mutex to store a
    // block, so waiting for it with the mutex held could block forever.
    acs.Acquisition().EndAndJoin();
    StopReadoutAndWait(area);
    std::lock_guard lock(acs.StoreMutex());
    if (!ReplaceAreaBuffers(*area, bytes, zeroed)) {
        acs.SetError(WAVETAP_ERROR_OUT_OF_MEMORY);
        return 0;
    }
    table[id - 1] = area;
    return 1;
}

// Frees the buffers only; the area stays in its table. The caller ends the acquisition thread
// first.
void FreeRegistered(STraceArea* area) {
    if (!area)
        return;
    StopReadoutAndWait(area);
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    CTrgAcs::FreeAreaBuffers(*area);
}

void FreeBank() {
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    FreeBankBuffer();
}

} // namespace

extern "C" {

int GetTraceDataArea(int id, STraceArea* area, int bytes) {
    return RegisterArea("GetTraceDataArea", g_pRealArea, id, area, bytes, true);
}

int GetHstTraceDataArea(int id, STraceArea* area, int bytes) {
    return RegisterArea("GetHstTraceDataArea", g_pHstArea, id, area, bytes, false);
}

int DeleteIDTraceArea(int id, int kind) {
    LogEntry("DeleteIDTraceArea");
    if (id < 1)
        return 0;
    TheTrgAcs().Acquisition().EndAndJoin();
    // A kind of 2 or more clears both tables whatever the id. For other kinds an id above kAreaIds
    // frees nothing and still returns 1.
    if (kind >= 2) {
        for (STraceArea** table : {g_pRealArea, g_pHstArea})
            for (int i = 0; i < kAreaIds; ++i)
                FreeRegistered(table[i]);
    } else if (id <= kAreaIds) {
        FreeRegistered((kind == kKindRealTime ? g_pRealArea : g_pHstArea)[id - 1]);
    }
    return 1;
}

int GetBnkStsArea(int bytes) {
    LogEntry("GetBnkStsArea");
    TheTrgAcs().Acquisition().EndAndJoin();
    // The old buffer goes before the size is checked, so a refused size leaves no bank buffer.
    FreeBank();
    // Rounds down to whole 2-byte entries: 801 becomes 800, and 1 becomes 0, which is refused.
    const int even = bytes & ~1;
    if (!BufferBytesOk(even))
        return 0;
    std::lock_guard lock(TheTrgAcs().StoreMutex());
    return ReplaceBankBuffer(even) ? 1 : 0;
}

// Ends the acquisition thread even when there is no buffer and the result is 0.
int DeleteBnkStsArea(void) {
    LogEntry("DeleteBnkStsArea");
    TheTrgAcs().Acquisition().EndAndJoin();
    if (!g_pBankBuff)
        return 0;
    FreeBank();
    return 1;
}

// The library keeps ownership: the pointer is invalid after the next GetBnkStsArea or
// DeleteBnkStsArea.
int16_t* getBankBuff(void) {
    return g_pBankBuff;
}

} // extern "C"

#include "TrgAcs.h"

#include "Link.h"
#include "Log.h"

#include <cstdlib>
#include <string>

namespace wavetap {

std::atomic<int32_t> g_nNetOpen{0};
std::atomic<int16_t> g_nRealTraceState{0};
std::atomic<int16_t> g_nHstTraceState{0};
std::atomic<int16_t> g_nTrgStatus{0};
std::atomic<uint16_t> g_wTrgFlags{0};
std::atomic<int16_t> g_nTrgChannel{0};
std::atomic<int16_t> g_nTrgPosition{0};
std::atomic<int16_t> g_nMonitorKind{0};

STraceArea* g_pRealArea[kAreaIds] = {};
STraceArea* g_pHstArea[kAreaIds] = {};
int16_t* g_pBankBuff = nullptr;
int32_t g_nBankEntries = 0;

namespace {

// Built when the library is loaded. Objects of the libraries below it that
// they create on first use (the link's port table, the log's writer) are
// created first, so they are destroyed after it: at exit or unload the
// acquisition thread is joined while the link it uses still exists.
CTrgAcs theTrgAcs;

} // namespace

CTrgAcs& TheTrgAcs() {
    return theTrgAcs;
}

CTrgAcs::CTrgAcs() {
    (void)drivecall::GetLinkSettings();
    cindral::FlushLog();
}

CTrgAcs::~CTrgAcs() {
    m_acquisition.EndAndJoin();
    for (STraceArea** table : {g_pRealArea, g_pHstArea})
        for (int i = 0; i < kAreaIds; ++i)
            if (table[i])
                FreeAreaBuffers(*table[i]);
    for (int id = 1; id <= kAreaIds; ++id) {
        FreeBitArrays(true, id);
        FreeBitArrays(false, id);
    }
    std::free(g_pBankBuff);
    g_pBankBuff = nullptr;
    g_nBankEntries = 0;
}

void CTrgAcs::FreeAreaBuffers(STraceArea& area) {
    for (int32_t*& buffer : area.Data) {
        std::free(buffer);
        buffer = nullptr;
    }
}

void CTrgAcs::FreeBitArrays(bool realTime, int id) {
    if (id < 1 || id > kAreaIds)
        return;
    auto& table = realTime ? RealBits : HstBits;
    for (int k = 0; k < kBitArrays; ++k) {
        uint8_t*& bits = table[k][id - 1];
        if (!bits)
            continue;
        if (CurrentBits[k] == bits)
            CurrentBits[k] = nullptr;
        std::free(bits);
        bits = nullptr;
    }
    (realTime ? RealBitsCapacity : HstBitsCapacity)[id - 1] = 0;
}

void SetTraceState(int kind, int16_t value) {
    (kind == kKindRealTime ? g_nRealTraceState : g_nHstTraceState).store(value, std::memory_order_release);
    WakeWaiters();
}

bool WaitForHstStop(std::chrono::milliseconds duration) {
    return WaitUntil(duration, [] { return g_nHstTraceState.load(std::memory_order_acquire) == 2; });
}

void LogEntry(const char* exportName) {
    (void)writeLog((std::string("TRGACS:") + exportName).c_str(), -12);
}

int AreaIdOfName(const char* name, char letter) {
    if (!name || name[0] != letter)
        return 0;
    int id = 0;
    int digits = 0;
    for (const char* p = name + 1; p < name + sizeof(STraceArea::Name) && *p; ++p) {
        if (*p < '0' || *p > '9' || ++digits > 3)
            return 0;
        id = id * 10 + (*p - '0');
    }
    return id >= 1 && id <= kAreaIds ? id : 0;
}

} // namespace wavetap

/*
 * Keeps one unowned global pointer, which SetAppHost must fill before AppHost dereferences it.
 */
#include "AppHost.h"

#include <cassert>

namespace {
CAppHost* g_host = nullptr;
} // namespace

CAppHost& AppHost() {
    assert(g_host && "the application sets itself as host before any window asks");
    return *g_host;
}

void SetAppHost(CAppHost* host) {
    g_host = host;
}

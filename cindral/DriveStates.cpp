/*
 * Keeps one table of state and type per station, guarded by a single mutex that each method holds
 * throughout. Asking about an unknown station returns the defaults and adds no entry.
 */
#include "DriveStates.h"

#include <map>
#include <mutex>

namespace cindral {
namespace {

struct Known {
    int state = kStateNotChecked;
    int type = -1;
};

std::mutex g_mutex;
std::map<int, Known> g_known; // by station

} // namespace

int DriveStates::State(int station) {
    std::lock_guard lock(g_mutex);
    const auto it = g_known.find(station);
    return it == g_known.end() ? kStateNotChecked : it->second.state;
}

void DriveStates::SetState(int station, int state) {
    std::lock_guard lock(g_mutex);
    // Creates a missing entry with type -1, so the type stays unknown until SetType.
    g_known[station].state = state;
}

int DriveStates::Type(int station) {
    std::lock_guard lock(g_mutex);
    const auto it = g_known.find(station);
    return it == g_known.end() ? -1 : it->second.type;
}

void DriveStates::SetType(int station, int type) {
    std::lock_guard lock(g_mutex);
    g_known[station].type = type;
}

void DriveStates::Clear() {
    std::lock_guard lock(g_mutex);
    g_known.clear();
}

} // namespace cindral

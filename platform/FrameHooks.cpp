/*
 * Holds one process-wide set of hooks, replaced whole by setFrameHooks.
 */
#include "FrameHooks.h"

namespace platform {
namespace {
FrameHooks g_hooks;
}

void setFrameHooks(FrameHooks hooks) {
    g_hooks = std::move(hooks);
}

const FrameHooks& frameHooks() {
    return g_hooks;
}

} // namespace platform

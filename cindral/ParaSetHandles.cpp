/*
 * Keeps a process-wide table from handle to block address, size and registration count, guarded by
 * one mutex. Registering adds a block or counts it once more, releasing counts down and drops it
 * at zero, and resolving looks it up. The table does not own the memory: the lock covers just the
 * lookup, so the owner must keep a block alive while a resolved address is in use.
 */
#include "ParaSetHandles.h"

#include <map>
#include <mutex>

namespace cindral {
namespace {

struct Block {
    void* address;
    std::size_t size;
    int registrations;
};

struct Registry {
    std::mutex mutex;
    std::map<std::uint32_t, Block> blocks;
    std::uint32_t next = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

std::uint32_t RegisterParaBlock(void* block, std::size_t size) {
    if (!block || size == 0)
        return 0;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto& [handle, known] : registry.blocks) {
        if (known.address == block) {
            // The latest size replaces the old one, even a smaller one, and decides which later
            // resolves succeed.
            known.size = size;
            ++known.registrations;
            return handle;
        }
    }
    // Handles are not reused soon, so a stale handle in a copied set resolves
    // to nothing rather than to another owner's block.
    std::uint32_t handle = registry.next;
    // After 0xFFFFFFFF the counter wraps to 0, which means no handle, so 0 is skipped along with
    // handles still in use.
    while (handle == 0 || registry.blocks.count(handle))
        ++handle;
    registry.next = handle + 1;
    registry.blocks[handle] = {block, size, 1};
    return handle;
}

void ReleaseParaBlock(std::uint32_t handle) {
    if (handle == 0)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.blocks.find(handle);
    if (it != registry.blocks.end() && --it->second.registrations == 0)
        registry.blocks.erase(it);
}

void* ResolveParaBlock(std::uint32_t handle, std::size_t minSize) {
    if (handle == 0)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.blocks.find(handle);
    return it != registry.blocks.end() && it->second.size >= minSize ? it->second.address : nullptr;
}

} // namespace cindral

// 32-bit handles for the blocks of memory a parameter set refers to (its
// option list and the application's transfer buffer). The set record has
// 4-byte slots for them at fixed offsets, too small for a pointer on a
// 64-bit system, so the owner of a block registers it and stores the handle;
// the library resolves the handle back to the block. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cindral {

// Registers `block` of `size` bytes and returns its handle (never 0). The
// same block registered again (the application's transfer buffer, by every
// parameter set) keeps its handle, takes the new size and counts one more
// registration. Null or size 0 gives 0.
std::uint32_t RegisterParaBlock(void* block, std::size_t size);
// Takes back one registration of the block of `handle`; once the last one is
// taken back, later resolves give null. 0 and unknown handles are ignored.
void ReleaseParaBlock(std::uint32_t handle);
// The block of `handle` when it is registered with at least `minSize`
// bytes; null otherwise.
void* ResolveParaBlock(std::uint32_t handle, std::size_t minSize);

} // namespace cindral

// Raw memory from the host. Blocks are plain malloc memory; the framework's
// pool and handles are built on these calls.
#pragma once

#include <cstddef>

namespace platform::memory {

// Each returns null when the host has no memory left. Blocks of several
// megabytes (a picture's pixel map) are aligned to and fault in large pages,
// so that filling one costs a few faults, not thousands.
void* Allocate(std::size_t size);
// Zeroed; large blocks come straight from the kernel's zero pages, so a
// picture's pixmap costs no clearing pass.
void* AllocateClear(std::size_t size);
void* Resize(void* block, std::size_t size);
void Free(void* block);

} // namespace platform::memory

#include "platform/memory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace platform::memory {

namespace {

constexpr std::size_t kLargePage = 2u << 20;
constexpr std::size_t kLargeBlock = 4u << 20;

} // namespace

void* Allocate(std::size_t size)
{
    if (size < kLargeBlock)
        return std::malloc(size ? size : 1);
    const std::size_t rounded = (size + kLargePage - 1) / kLargePage * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
    // Only a hint: where the host has no large pages the block works as any.
    if (block)
        ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void* AllocateClear(std::size_t size)
{
    return std::calloc(size ? size : 1, 1);
}

void* Resize(void* block, std::size_t size)
{
    return std::realloc(block, size ? size : 1);
}

void Free(void* block)
{
    std::free(block);
}

} // namespace platform::memory

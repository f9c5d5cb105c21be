#include "platform/memory.h"

#include <cstdlib>

namespace platform::memory {

void* Allocate(std::size_t size)
{
    return std::malloc(size ? size : 1);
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

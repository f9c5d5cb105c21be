// Replaces the platform's memory calls for this test program.
#include "FailingMemory.h"

#include "platform/memory.h"

#include <cstdlib>

namespace {
// Allocations that still succeed before the one that fails; negative means none fails.
long gCountdown = -1;
bool gFailed = false;

bool ShouldFail()
{
    if (gCountdown < 0)
        return false;
    // After FailAfter(2) two calls succeed and the third fails. The decrement then leaves -1, so
    // later calls succeed again.
    if (gCountdown-- == 0) {
        gFailed = true;
        return true;
    }
    return false;
}
} // namespace

void failing_memory::FailAfter(long n)
{
    gCountdown = n;
    gFailed = false;
}
// Keeps gFailed, so Failed() can still be asked afterwards.
void failing_memory::Off() { gCountdown = -1; }
bool failing_memory::Failed() { return gFailed; }

namespace platform::memory {

// Zero becomes one byte, so null means failure only.
void* Allocate(std::size_t size) { return ShouldFail() ? nullptr : std::malloc(size ? size : 1); }
void* AllocateClear(std::size_t size) { return ShouldFail() ? nullptr : std::calloc(size ? size : 1, 1); }
void* Resize(void* block, std::size_t size) { return ShouldFail() ? nullptr : std::realloc(block, size ? size : 1); }
void Free(void* block) { std::free(block); }

} // namespace platform::memory

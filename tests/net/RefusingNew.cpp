/*
 * Replaces the program's global operator new and delete so that one thread can be made to run out
 * of memory. The new forms go through Allocate, which reads the thread's counters that StRefuseNew
 * sets; the nothrow forms turn its std::bad_alloc into null, so those refusals are counted too.
 */
#include "tests/net/RefusingNew.h"

#include <cstdlib>
#include <new>

namespace {

// A depth, not a flag: when an inner StRefuseNew ends it falls from 2 to 1, and the outer one
// still refuses.
thread_local int tRefusing = 0;
thread_local int tRefused = 0;

void* Allocate(std::size_t size)
{
    if (tRefusing) {
        tRefused++;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory, so a size of 0 asks for 1
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

StRefuseNew::StRefuseNew()
{
    tRefusing++;
    tRefused = 0;
}

StRefuseNew::~StRefuseNew()
{
    tRefusing--;
}

int StRefuseNew::Refused() const
{
    return tRefused;
}

// Every form that pairs with the plain ones, so no block is freed by an
// allocator other than the one that gave it.
void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

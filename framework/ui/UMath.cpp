/*
 * Draws pseudo-random numbers from the shared state gSeed, reads a millisecond clock and does
 * 64-bit arithmetic on word pairs.
 */
#include "framework/ui/UMath.h"

#include <chrono>
#include <utility>

namespace {

Uint32 gSeed = 0;

} // namespace

namespace UMath {

Uint32 TickCount()
{
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps after about 49.7 days.
    return Uint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetRandomSeed(Uint32 seed)
{
    gSeed = seed;
}

Int32 RandomRange(Int32 low, Int32 high)
{
    if (low > high)
        std::swap(low, high);
    if (gSeed == 0)
        gSeed = TickCount();
    gSeed = gSeed * 1103515245u + 12345u;
    // The unsigned seed over 2^32 lies in [0, 1), so the result can neither
    // reach high + 1 nor fall below low.
    const double f = double(gSeed) / 4294967296.0;
    // The full Int32 range has 2^32 values, hence 64 bits. For 1 to 6, f = 0.5 gives 1 + 3 = 4.
    const Int64 span = Int64(high) - Int64(low) + 1;
    Int64 r = Int64(low) + Int64(f * double(span));
    if (r > high)
        r = high;
    return Int32(r);
}

void Add64(const Uint32 a[2], const Uint32 b[2], Uint32 out[2])
{
    // A carry out of the high word is dropped.
    const Uint64 sum = ((Uint64(a[1]) << 32) | a[0]) + ((Uint64(b[1]) << 32) | b[0]);
    out[0] = Uint32(sum);
    out[1] = Uint32(sum >> 32);
}

void Mul32x32(Uint32 a, Uint32 b, Uint32 out[2])
{
    const Uint64 p = Uint64(a) * b;
    out[0] = Uint32(p);
    out[1] = Uint32(p >> 32);
}

} // namespace UMath

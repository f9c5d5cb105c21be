// Small arithmetic: a pseudo-random range and 64-bit sums and products held
// as {low word, high word}.
#pragma once

#include "framework/base/UTypes.h"

namespace UMath {
    // A value in low..high (both included; the bounds may come in either order).
    Int32 RandomRange(Int32 low, Int32 high);
    // Seeds the generator; a seed of 0 is taken from the tick count at the next call.
    void SetRandomSeed(Uint32 seed);
    void Add64(const Uint32 a[2], const Uint32 b[2], Uint32 out[2]);
    void Mul32x32(Uint32 a, Uint32 b, Uint32 out[2]);
    Uint32 TickCount();
}

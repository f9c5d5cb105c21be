// The rights an account can carry, as the account windows show them: six
// headings and 37 check boxes in display order, and the 8-byte access set
// every right travels in (bit n in byte n / 8 under mask 0x80 >> n % 8).
#pragma once

#include "framework/base/UTypes.h"
#include "framework/net/UAccessBits.h"

enum : Uint16 {
    kAccessRowHeading = 1,
    kAccessRowCheckBox = 2,
};

struct SMyAccessRow {
    Uint16 kind;
    Uint16 bit;      // 0 in a heading
    CPstr label; // length-prefixed
};

constexpr Uint32 kAccessRowCount = 43;
constexpr Uint32 kAccessBoxCount = 37;
constexpr Uint32 kAccessSetSize = 8;

extern const SMyAccessRow kAccessTable[kAccessRowCount];

namespace MyAccessSet {
// False for a bit outside the set. Inline: the root's marks read every
// bit of every account.
inline bool Has(const Uint8* set, Uint32 bit)
{
    if (!set || bit >= kAccessSetSize * 8)
        return false;
    return ((set[bit / 8] >> (7 - bit % 8)) & 1) != 0;
}
void Set(Uint8* set, Uint32 bit, bool on);

// The walk both builders share: y of every row in the scrolled container,
// and the container's height at the end (952 for the table).
struct SLayout {
    Int32 top[kAccessRowCount];
    Int32 height;
};
SLayout Layout();
} // namespace MyAccessSet

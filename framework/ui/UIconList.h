// The icon list format of 'ICON' and 'PIXM' items: one picture in several
// sizes and depths. All integers big-endian.
//   0  14 bytes not read (written as 0)     14 u16 member count N
//   16 N member records of 48 bytes        16 + 48N  the data area
// Member record (offsets within it):
//   0 u32 width   4 u32 height   8 u32 rowBytes   16 u32 colour-table offset
//   20 u32 pixel offset (both from the start of the data area)
//   28 transparent colour: bytes red, green, blue, fourth, as they lie
//   34 u16 colour-table entry count   40 u8 depth   45 u8 flags (bit 0:
//   draw with the transparent colour); the other bytes are not read.
// A member's pixels are rows of rowBytes, top row first, laid out as in
// SPixmap; its colour table entries are 4 bytes {red, green, blue, fourth}.
// The reader checks every record, table and pixel block against the item's
// size before anything is read from it.
#pragma once

#include "framework/ui/UGraphics.h"

#include <vector>

enum : Uint16 {
    kIconTransformNone = 0,
    kIconTransformLighten = 1,
    kIconTransformDarken = 0x4000,
};

struct SIconMember {
    Uint32 width = 0, height = 0, rowBytes = 0;
    Uint32 tableOffset = 0, pixelOffset = 0;
    Uint32 transparent = 0; // as a colour-table value
    Uint16 colorCount = 0;
    Uint8 depth = 0;
    Uint8 flags = 0;
};

namespace UIconList {
    constexpr Uint32 kHeaderSize = 16;
    constexpr Uint32 kMemberSize = 48;
    // The largest side a member may have.
    constexpr Uint32 kMaxSide = 4096;

    // The member count; false when the list is shorter than its records.
    bool ReadCount(const Uint8* data, Uint32 size, Uint32& count);
    // Member `index` (1-based) with every field checked against the item's
    // size; false for a bad index or a damaged member.
    bool ReadMember(const Uint8* data, Uint32 size, Uint32 index, SIconMember& out);
    // The pixel map of a checked member (pointing into data).
    SPixmap MemberPixmap(const Uint8* data, Uint32 count, const SIconMember& m);

    // Writing, for the tools that make the data file and for tests.
    struct SImage {
        Uint32 width = 0, height = 0, rowBytes = 0;
        Uint8 depth = 8;
        Uint8 flags = 0;
        Uint32 transparent = 0;
        std::vector<Uint8> colors; // 4 bytes an entry
        std::vector<Uint8> pixels; // rowBytes * height
    };
    std::vector<Uint8> Write(const std::vector<SImage>& members);
}

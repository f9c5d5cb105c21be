// The servers window's block of the preferences file, big-endian:
//   0 u32 version 3, 4..11 zero, 12 i16 left, top, right, bottom,
//   20 zero, 21 u8 visible, 22 u32 block length, 26 u32 tracker count,
//   30 records: login, password (written empty), address, name, spare
//   (each u8 length + bytes), u16 use-login flag, u16 zero.
#pragma once

#include "client/windows/servers/SMyTrackerInfo.h"
#include "framework/base/UTypes.h"

#include <vector>

namespace MyTrackerBlock {

constexpr Uint32 kHeaderSize = 30;
constexpr Uint32 kVersion = 3;

struct SBlock {
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    Uint8 visible = 0;
    std::vector<SMyTrackerInfo> trackers; // ids not set
    bool broken = false;                  // a record ran past the data: those before it are kept
};

// The block's bytes; every password field empty.
std::vector<Uint8> Encode(const SBlock& block);
// 0 when rejected (short, or not version 3: out untouched). Otherwise the
// length the block takes: the records' own length when all were whole; for
// a broken block its stored length when that is at least 30 and ends inside
// the data, else 0.
Uint32 Decode(const void* data, Uint32 size, SBlock& out, bool& outAccepted);

} // namespace MyTrackerBlock

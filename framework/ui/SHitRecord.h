// What a view reports when it is hit, as its window queues it and hands it
// to the application's view-hit dispatcher. Only the header and the data
// bytes in use travel: SHitRecordSize gives how many.
#pragma once

#include "framework/base/UTypes.h"

#include <cstddef>

class CView;

enum : Uint32 {
    kHitAction = 1,      // a click, Return or keypad Enter
    kHitAltAction = 2,   // the same with Alt held
    kHitChanged = 3,
    kHitDrop = 4,
    kHitClose = 20,
};

// Room for a dragged server item's name and path; records never leave the
// process, so the size is ours to choose.
inline constexpr Uint16 kHitDataMax = 2048;

struct SHitRecord {
    CView* view = nullptr;   // null for window-level hits
    Uint32 id = 0;
    Uint32 tag = 0;
    Uint32 type = 0;         // kHit...
    Uint32 part = 0;
    Uint32 value = 0;
    Uint16 dataLength = 0;   // 0..kHitDataMax
    Uint8 data[kHitDataMax] = {};
};

inline constexpr Uint32 kHitHeaderSize = offsetof(SHitRecord, data);

// The bytes of a record that are in use: the header and its data.
inline Uint32 SHitRecordSize(const SHitRecord& hit)
{
    return kHitHeaderSize + (hit.dataLength <= kHitDataMax ? hit.dataLength : kHitDataMax);
}

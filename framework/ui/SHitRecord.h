// What a view reports when it is hit, as its window hands it to the
// application's view-hit dispatcher.
#pragma once

#include "framework/base/UTypes.h"

class CView;

enum : Uint32 {
    kHitAction = 1,      // a click, Return or keypad Enter
    kHitAlternate = 2,   // the same with Alt held
    kHitChanged = 3,
    kHitDrop = 4,
    kHitClose = 20,
};

struct SHitRecord {
    CView* view = nullptr;   // null for window-level hits
    Uint32 id = 0;
    Uint32 tag = 0;
    Uint32 type = 0;         // kHit...
    Uint32 part = 0;
    Uint32 value = 0;
    Uint16 dataLength = 0;   // 0..256
    Uint8 data[256] = {};
};

// A font setting of the client's texts: colours and point size (4 to 50).
#pragma once

#include "framework/ui/UGraphics.h"

struct SMyFontInfo {
    SColor textColor{0, 0, 0};
    SColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
    Uint16 size = 12;
    bool operator==(const SMyFontInfo&) const = default;
};

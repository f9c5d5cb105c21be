// The 3-D boxes of the framework's controls in the desktop's look: bevelled,
// grouped, sunken, raised and etched. Each applies the context's origin
// offset and leaves its colour and pen as they were.
#pragma once

#include "framework/ui/UGraphics.h"

// System colour roles.
enum : Uint32 {
    kColorRoleWindow = 1,
    kColorRoleWhite = 2,
    kColorRoleHighlight = 3,
    kColorRoleShadow = 4,
    kColorRoleDarkShadow = 5,
    kColorRoleButtonText = 6,
    kColorRoleLabelText = 7,
    kColorRoleSelection = 8,
    kColorRoleSelectionText = 9,
};

struct SProgressInfo {
    Uint32 value = 0;
    Uint32 maximum = 0;
    Uint32 flags = 0; // not read
};

namespace UAppearance {
    void DrawBevelBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill, bool disabled, bool withFocusFrame,
                      bool focused);
    void DrawGroupBox(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length);
    void DrawSunkenBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill);
    void DrawRaisedBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill);
    void DrawEtchedFrame(SGraphicsContext* ctx, const SRect& r);
    // A sunken bar filled from the left in the caption colour by value / maximum.
    void DrawProgressBar(SGraphicsContext* ctx, const SRect& r, const SProgressInfo& info);
}

// The 3-D boxes of the framework's controls in the desktop's look: bevelled,
// grouped, sunken, raised and etched. Each applies the context's origin
// offset and leaves its colour and pen as they were.
#pragma once

#include "framework/base/UMemory.h"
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

// What a scroller passes; the flags are not read here.
struct SScrollBarInfo {
    Uint32 value = 0;
    Uint32 maximum = 0;
    Uint32 visible = 0;
    Uint32 total = 0;
    Uint32 flags = 0;
};

// Scroll-bar parts as the geometry and the hit test number them.
enum : Uint32 {
    kScrollPartNone = 0,
    kScrollPartFirstArrow = 1,
    kScrollPartLastArrow = 2,
    kScrollPartSecondLastArrow = 3,  // above the last arrow, pointing back
    kScrollPartSecondFirstArrow = 4, // below the first arrow, pointing on
    kScrollPartPageBefore = 5,
    kScrollPartPageAfter = 6,
    kScrollPartThumb = 7,
};

struct SCheckBoxInfo {
    Uint16 style = 0; // 0 check box, 1 radio button
    Uint16 value = 0; // 0 off, 1 on, 2 mixed
    const void* title = nullptr;
    Uint32 titleLength = 0;
    Uint32 reserved = 0;
    Uint32 flags = 0; // not read
};

enum : Uint32 { kPushButtonDefault = 0x1 };

struct SPushButtonInfo {
    const void* title = nullptr;
    Uint32 titleLength = 0;
    Uint32 reserved = 0;
    Uint32 flags = 0; // kPushButtonDefault
};

// Layouts of an icon button's flags.
enum : Uint32 {
    kIconButtonIconLeft = 0x08,   // the icon left of a left-aligned title
    kIconButtonSquareFace = 0x10, // a 44-pixel square face above the title
};

struct SIconButtonInfo {
    SHandle icon = nullptr; // an icon list, or null
    Uint32 member = 0;      // 0: the member that best fits the rect
    const void* title = nullptr;
    Uint32 titleLength = 0;
    Uint32 reserved = 0;
    Uint32 flags = 0;
};

namespace UAppearance {
    // Scroll bars: a bar is horizontal when it is wider than high. The parts
    // go to out[0..6] for parts 1..7; the answer is min(count, 7).
    Uint32 GetScrollBarPartsV(const SRect& r, Int32 thickness, Int32 arrow, Int32 minThumb, Uint32 value,
                              Uint32 maximum, Uint32 visible, Uint32 total, SRect* out, Uint32 count);
    Uint32 GetScrollBarPartsH(const SRect& r, Int32 thickness, Int32 arrow, Int32 minThumb, Uint32 value,
                              Uint32 maximum, Uint32 visible, Uint32 total, SRect* out, Uint32 count);
    void GetScrollBarPart(const SRect& r, const SScrollBarInfo& info, Uint32 part, SRect& out);
    Uint32 FindScrollBarPart(const SRect& r, const SScrollBarInfo& info, const SPoint& p);
    Int32 GetThumbOffset(const SRect& r, const SScrollBarInfo& info, const SPoint& p);
    Uint32 GetThumbValue(const SRect& r, const SScrollBarInfo& info, const SPoint& p, Int32 grabOffset);
    void DrawScrollBar(SGraphicsContext* ctx, const SRect& r, const SScrollBarInfo& info, Uint32 highlightedPart);
    void DrawScrollBarDisabled(SGraphicsContext* ctx, const SRect& r, const SScrollBarInfo& info);

    void DrawCheckBox(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& info);
    void DrawCheckBoxFocused(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& info);
    void DrawCheckBoxPressed(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& info);
    void DrawCheckBoxDisabled(SGraphicsContext* ctx, const SRect& r, const SCheckBoxInfo& info);

    void DrawPushButton(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& info);
    void DrawPushButtonFocused(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& info);
    void DrawPushButtonPressed(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& info);
    void DrawPushButtonDisabled(SGraphicsContext* ctx, const SRect& r, const SPushButtonInfo& info);

    // The push-button frame alone, raised or pushed, filled with the face.
    void DrawPushButtonFrame(SGraphicsContext* ctx, const SRect& r, bool pushed);

    void DrawIconButton(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info);
    void DrawIconButtonFocused(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info);
    void DrawIconButtonPressed(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info);
    void DrawIconButtonDisabled(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info);
    // Any out pointer may be null.
    void GetIconButtonLayout(SGraphicsContext* ctx, const SRect& r, const SIconButtonInfo& info, SRect* face,
                             SRect* title, SRect* icon);

    // The dotted focus rectangle: every other pixel of its one-pixel border
    // inverted, so drawing it twice takes it away.
    void DrawFocusRect(SGraphicsContext* ctx, const SRect& r);

    void DrawBevelBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill, bool disabled, bool withFocusFrame,
                      bool focused);
    void DrawGroupBox(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length);
    void DrawSunkenBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill);
    void DrawRaisedBox(SGraphicsContext* ctx, const SRect& r, const SColor* fill);
    void DrawEtchedFrame(SGraphicsContext* ctx, const SRect& r);
    // A sunken bar filled from the left in the caption colour by value / maximum.
    void DrawProgressBar(SGraphicsContext* ctx, const SRect& r, const SProgressInfo& info);
}

// Icons from the data file: 'ICON' items hold an icon list (UIconList.h);
// drawing picks the member that best fits the rectangle, places it by the
// alignment flags, optionally lightens or darkens it and draws it with or
// without its transparent colour. A missing or damaged icon draws a crossed
// box.
#pragma once

#include "framework/base/URez.h"
#include "framework/ui/UIconList.h"

#include <cstdint>
#include <vector>

enum { kErrorBadIconList = 12 };

constexpr Uint32 kIconType = FourCC("ICON");
constexpr Uint32 kPictureType = FourCC("PIXM");

typedef SRezItemRef* SIconRef;

namespace UIcon {
    // The 'ICON' item with the id; null when no open resource file has it.
    SIconRef Load(Int32 id);
    void Release(SIconRef icon);
    void DrawRef(SIconRef icon, SGraphicsContext* ctx, const SRect& r, Uint16 alignFlags, Uint16 transform);
    // Member `index` (1-based), or the best-fitting one for index 0.
    void Draw(SHandle list, Uint32 index, SGraphicsContext* ctx, const SRect& r, Uint16 alignFlags, Uint16 transform);
    // Fails with 1/2 for a null list and kErrorBadIconList for a bad index or
    // a damaged member.
    void GetSize(SHandle list, Uint32 index, Uint32* width, Uint32* height);
    Uint32 GetBestIndex(SHandle list, Uint32 ignored, const SRect& r);
    void DrawPlaceholder(SGraphicsContext* ctx, const SRect& r);
    // The icon drawn at side x side as 0xAARRGGBB pixels, what it leaves
    // uncovered transparent (UIconPixels.cpp); empty without the icon.
    std::vector<std::uint32_t> ToArgb(Int32 id, Int32 side);
    // The icon as the desktop entry's, in the user's icon theme at 16 and 32
    // pixels; false when it could not be written.
    bool InstallForDesktop(Int32 id);
}

namespace UGraphics {
    void DrawIcon(SIconRef icon, SGraphicsContext* ctx, const SRect& r, Uint16 alignFlags, Uint16 transform);
}

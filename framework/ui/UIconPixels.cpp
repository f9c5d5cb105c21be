// Icons as plain pixels, for the window manager and the desktop's icon theme.
#include "framework/ui/UIcon.h"

#include "framework/ui/UGraphics.h"
#include "platform/desktop_icon.h"

std::vector<std::uint32_t> UIcon::ToArgb(Int32 id, Int32 side)
{
    SIconRef icon = UIcon::Load(id);
    if (!icon)
        return {};
    // Drawn over a key colour that marks the pixels the icon leaves uncovered.
    constexpr platform::graphics::Pixel kKey = 0xFF00FF;
    SGraphicsContext* image = UGraphics::NewImage(side, side);
    std::vector<std::uint32_t> argb(std::size_t(side) * std::size_t(side));
    try {
        image->bitmap->Clear(kKey);
        UIcon::DrawRef(icon, image, SRect{0, 0, side, side}, 0, 0);
        for (Int32 y = 0; y < side; ++y)
            for (Int32 x = 0; x < side; ++x) {
                const auto p = image->bitmap->At(x, y);
                argb[std::size_t(y * side + x)] = p == kKey ? 0 : (0xFF000000u | p);
            }
    } catch (...) {
        UGraphics::DisposeContext(image);
        UIcon::Release(icon);
        throw;
    }
    UGraphics::DisposeContext(image);
    UIcon::Release(icon);
    return argb;
}

bool UIcon::InstallForDesktop(Int32 id)
{
    // The sizes the icon lists hold; the desktop scales the nearest one.
    bool ok = true;
    for (Int32 side : {16, 32}) {
        const std::vector<std::uint32_t> argb = ToArgb(id, side);
        ok = !argb.empty() && platform::desktop::InstallIcon(side, argb) && ok;
    }
    return ok;
}

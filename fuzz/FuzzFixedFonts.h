// Fonts of fixed metrics, the same on every machine and without the font
// library. A world installs them before it builds its screen (a base class
// comes before every member), so nothing loads the machine's fonts.
#pragma once

#include "platform/graphics/font.h"

#include <memory>

struct FuzzFixedFonts {
    FuzzFixedFonts()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    }
};

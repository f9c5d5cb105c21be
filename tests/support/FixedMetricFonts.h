// Text measured with fixed metrics while it lives, so layouts and hit
// points do not depend on the fonts of the machine.
#pragma once

#include "platform/graphics/font.h"

#include <memory>

struct FixedMetricFonts {
    FixedMetricFonts()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    }
    ~FixedMetricFonts() { platform::graphics::SetFontProvider(nullptr); }
};

// pixman called directly, without the canvas's clipping and bookkeeping: the
// yardstick the canvas benchmark measures itself against.
#pragma once

#include "platform/graphics/region.h"
#include "platform/graphics/surface.h"

namespace platform::graphics::reference {

void Fill(Surface& s, const Box& b, Pixel color);
void Copy(Surface& dst, std::int32_t dx, std::int32_t dy, const Surface& src, const Box& from);

} // namespace platform::graphics::reference

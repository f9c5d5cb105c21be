// The pixman side of Region, shared by the canvas code.
#pragma once

#include "platform/graphics/region.h"

#include <pixman.h>

namespace platform::graphics {

struct Region::Impl {
    pixman_region32_t r;
};

} // namespace platform::graphics

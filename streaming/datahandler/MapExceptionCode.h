// Library failure codes as the movie player's results.
#pragma once

#include "streaming/datahandler/ComponentTable.h"

#include <cstdint>

namespace Orvix {

// Memory -108, disk full -34, network down, unreachable, timed out and
// refused -23, aborted -19; any other code (0 included) gives the default.
ComponentResult MapExceptionCode(std::uint32_t code, ComponentResult defaultResult);

} // namespace Orvix

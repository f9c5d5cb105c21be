// How long the data handler waits, in milliseconds: the provider's connect,
// a read's wait for the file to begin and for its bytes, and the tick of a
// wait on the user-interface thread (and of the provider's socket wait).
#pragma once

#include <cstdint>

namespace Orvix {

struct SDataHandlerTimeouts {
    std::uint32_t connectMs = 15000;
    std::uint32_t fileMs = 15000;
    std::uint32_t bytesMs = 10000;
    std::uint32_t tickMs = 100;
};

} // namespace Orvix

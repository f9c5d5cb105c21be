#include "streaming/library/CAsyncStreamBuffer.h"

namespace Orvix {

void CAsyncStreamBuffer::GuardedSend(std::uint32_t& nesting, std::uint32_t code)
{
    struct Count {
        std::uint32_t& n;
        ~Count() { n--; }
    } count{++nesting};
    if (nesting == 1)
        Broadcast(CStreamBufferMessage(code, true, *this));
}

} // namespace Orvix

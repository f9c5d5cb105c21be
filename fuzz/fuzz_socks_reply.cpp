// A SOCKS 4 proxy's reply, as it arrives in pieces: the first byte gives the
// piece size, the rest is what the proxy sent.
#include "framework/net/USocks.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t piece = data[0] % 9 + 1;
    const std::uint8_t* bytes = data + 1;
    std::size_t count = size - 1;
    Uint8 reply[USocks::kReplySize];
    Uint32 have = 0;
    USocks::EReply result = USocks::kReplyIncomplete;
    for (std::size_t i = 0; i < count && result == USocks::kReplyIncomplete; i += piece) {
        std::size_t n = count - i < piece ? count - i : piece;
        if (n > USocks::kReplySize - have)
            n = USocks::kReplySize - have;
        for (std::size_t k = 0; k < n; ++k)
            reply[have + k] = bytes[i + k];
        have += Uint32(n);
        result = USocks::ParseReply(reply, have);
    }
    if (result == USocks::kReplyGranted)
        FuzzReached();
    if (have < USocks::kReplySize && result != USocks::kReplyIncomplete)
        __builtin_trap();
    Uint8 request[USocks::kRequestSize];
    USocks::BuildConnectRequest(Uint16(size), Uint32(size), request);
    return 0;
}

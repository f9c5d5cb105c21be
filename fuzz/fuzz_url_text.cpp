// Text that reaches the transport's URL helpers from chat lines, bookmarks
// and links: host and part offsets must stay inside the text, a port is
// 1..65535 or a clear error, and only graphic ASCII web and mail links are
// launchable. The first byte splits the input into a bypass list and a host.
#include "framework/base/UError.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

namespace {
void InRange(Uint32 offset, Uint32 length, std::size_t size)
{
    if (offset > size || length > size - offset)
        __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const Uint8* text = data + 1;
    Uint32 n = Uint32(size - 1);

    Uint32 host, hostLength;
    if (UTransport::FindURLHost(text, n, host, hostLength))
        InRange(host, hostLength, n);
    Uint32 u, ul, p, pl, h, hl, pa, pal;
    if (UTransport::SplitURL(text, n, u, ul, p, pl, h, hl, pa, pal)) {
        FuzzReached();
        InRange(u, ul, n);
        InRange(p, pl, n);
        InRange(h, hl, n);
        InRange(pa, pal, n);
    }
    try {
        Uint32 port = UTransport::ParsePort(2, text, n);
        if (port > 65535)
            __builtin_trap();
    } catch (const SError&) {
    }
    Uint8 word[64];
    if (UTransport::CopyFirstWord(2, text, n, word, sizeof word) > sizeof word)
        __builtin_trap();
    if (UTransport::IsLaunchableURL(text, n))
        for (Uint32 i = 0; i < n; ++i)
            if (text[i] <= 0x20 || text[i] >= 0x7F)
                __builtin_trap();

    Uint32 split = data[0] <= n ? data[0] : n;
    UTransport::IsProxyBypassed(text, split, text + split, n - split);

    STransportAddress address;
    if (UTransport::MakeAddress(address, text, n, 80) > sizeof address)
        __builtin_trap();
    return 0;
}

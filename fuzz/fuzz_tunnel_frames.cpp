// The tunnel's downstream: a reply header, then frames, arriving in pieces.
// The first byte gives the piece size; the rest is what the server sent.
#include "framework/net/UTunnelFrame.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

namespace {

void Count(void* context, const Uint8* data, Uint32 count)
{
    Uint64& total = *static_cast<Uint64*>(context);
    for (Uint32 i = 0; i < count; ++i)
        total += data[i] ? 1 : 0; // touch every payload byte
    total += count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    std::size_t piece = data[0] + 1;
    const Uint8* bytes = data + 1;
    Uint32 count = Uint32(size - 1);
    Uint32 end = FindTunnelReplyHeaderEnd(bytes, count);
    if (end > count)
        __builtin_trap();
    CTunnelFrameReader reader;
    Uint64 total = 0;
    for (Uint32 i = end; i < count; i += Uint32(piece)) {
        Uint32 n = count - i < piece ? count - i : Uint32(piece);
        if (!reader.Feed(bytes + i, n, Count, &total))
            break;
    }
    if (end > 0 && reader.GetFramesDone() > 0)
        FuzzReached();
    if (total > 2ull * count)
        __builtin_trap();
    return 0;
}

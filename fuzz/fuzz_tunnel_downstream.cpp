// The tunnel's downstream as the transport reads it: the GET's reply
// header, its first frame, then frames, in pieces. Byte 0 gives the piece
// size, byte 1 how much the owner takes after each piece; a piece starting
// with 0xFF is read as the reply to a GET sent again, as after a reconnect.
// What the owner takes is never more than the data payloads sent.
#include "framework/net/CTunnelDownstream.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > (1 << 20))
        return 0;
    const Uint32 piece = 1 + Uint32(data[0]) * 16;
    const Uint32 take = Uint32(data[1]) * 64;
    const Uint8* bytes = data + 2;
    const Uint32 count = Uint32(size - 2);
    CTunnelDownstream down;
    Uint64 taken = 0;
    bool reached = false;
    for (Uint32 i = 0; i < count; i += piece) {
        Uint32 n = count - i < piece ? count - i : piece;
        if (bytes[i] == 0xFF && !down.IsInHeader())
            down.ExpectReply();
        if (!down.Take(bytes + i, n))
            break;
        if (down.GetHeaderRoom() > CTunnelDownstream::kHeaderLimit)
            __builtin_trap();
        reached = reached || down.IsOpen();
        Uint32 m = down.GetHeldSize() < take ? down.GetHeldSize() : take;
        volatile Uint8 sink = m ? down.GetHeld()[m - 1] : 0;
        (void)sink;
        down.DropHeld(m);
        taken += m;
    }
    if (reached)
        FuzzReached();
    if (taken + down.GetHeldSize() > count)
        __builtin_trap();
    return 0;
}

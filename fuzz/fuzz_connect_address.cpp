// A server address as Connect reads it: byte 0 bit 0 the tunnel option,
// bytes 1 to 4 this machine's address, then the address text (at most the
// 255 bytes of a length-prefixed string).
#include "client/app/commands/MyConnectAddress.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const bool tunnel = (data[0] & 1) != 0;
    Uint32 local;
    std::memcpy(&local, data + 1, 4);
    const Uint32 length = Uint32(size - 5 > 255 ? 255 : size - 5);
    SMyConnectAddress out;
    if (!MyConnectAddress::Parse(data + 5, length, tunnel, local, out))
        return 0;
    FuzzReached();
    if (out.port < 1 || out.port > 65535 || out.host[0] == 0)
        __builtin_trap();
    if (out.wirePort != out.port + (tunnel ? 2 : 0))
        __builtin_trap();
    return 0;
}

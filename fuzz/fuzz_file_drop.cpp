// What a file view's drop and a drag out of it read from outside: a drop
// hit's data of any bytes ({u8 name length, name, u16 path length in machine
// order, path}, read only as far as it holds), and the local name a promised
// file gets from any server name (one component, never empty, "." or "..",
// never with '/' or NUL).
#include "client/windows/files/CMyFileWin.h"
#include "framework/base/UMacRoman.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    Uint8 name[256];
    const Uint8* path = nullptr;
    Uint32 pathLength = 0;
    if (CMyFileWin::ReadDropHit(data, Uint32(size), name, path, pathLength)) {
        FuzzReached();
        if (name[0] == 0 || 1 + Uint32(name[0]) + 2 + pathLength != size)
            __builtin_trap();
        if (pathLength && (path < data || path + pathLength > data + size))
            __builtin_trap();
        if (std::memcmp(name + 1, data + 1, name[0]) != 0)
            __builtin_trap();
    }
    // The same bytes as a server name: a length byte and at most what follows.
    Uint8 server[256];
    server[0] = Uint8(data[0] < size - 1 ? data[0] : size - 1);
    std::memcpy(server + 1, data + 1, server[0]);
    Uint8 local[256];
    CMyFileWin::MakeLocalName(server, local);
    if (server[0] && local[0] == 0)
        __builtin_trap();
    // one host name with the partial file's ".mpf"
    if (UMacRoman::ToUTF8(local + 1, local[0]).size() + 4 > 255)
        __builtin_trap();
    for (Uint32 i = 1; i <= local[0]; ++i)
        if (local[i] == '/' || local[i] == 0)
            __builtin_trap();
    if ((local[0] == 1 && local[1] == '.') || (local[0] == 2 && local[1] == '.' && local[2] == '.'))
        __builtin_trap();
    return 0;
}

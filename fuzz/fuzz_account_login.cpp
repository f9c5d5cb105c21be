// A user's client information text as the server sends it (field 101 of
// the reply to 303), scanned for the account's login.
#include "client/windows/chat/MyAccountLogin.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65535)
        return 0;
    Uint8 login[64];
    const Uint32 n = MyAccountLogin::Find(data, Uint32(size), login, 63);
    if (n == 0)
        return 0;
    FuzzReached();
    // At most 63 bytes, all of one line after the one marker.
    if (n > 63)
        __builtin_trap();
    for (Uint32 i = 0; i < n; i++)
        if (login[i] == '\r')
            __builtin_trap();
    const void* at = memmem(data, size, login, n);
    if (!at)
        __builtin_trap();
    return 0;
}

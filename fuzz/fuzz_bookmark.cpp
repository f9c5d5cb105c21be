// Bookmark files as read from disk.
#include "client/app/CMyBookmarkFile.h"
#include "framework/base/UError.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Uint8 address[256], login[256], password[256];
    try {
        if (CMyBookmarkFile::Decode(data, Uint32(size), address, login, password)) {
            FuzzReached();
            if (login[0] > 32 || password[0] > 32)
                __builtin_trap();
        }
    } catch (const SError&) {
    }
    return 0;
}

// A server's item name (up to 255 bytes) as the local name a download
// writes: never empty, ".", "..", '/' or NUL, and with ".mpf" within one
// host file name of UTF-8. Byte 0 picks a numbered name as well.
#include "client/app/commands/MyLocalName.h"
#include "framework/base/UMacRoman.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Check(const Uint8* name)
{
    const std::string local(reinterpret_cast<const char*>(name + 1), name[0]);
    if (local.empty() || local == "." || local == ".." || local.find('/') != std::string::npos
        || local.find('\0') != std::string::npos)
        __builtin_trap();
    if (UMacRoman::ToUTF8(local.data(), Uint32(local.size())).size() + 4 > 255)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Uint8 server[256];
    server[0] = Uint8(size - 1 > 255 ? 255 : size - 1);
    std::memcpy(server + 1, data + 1, server[0]);
    Uint8 local[256];
    MyLocalName::FromServerName(server, local);
    if (local[0] == 0)
        __builtin_trap(); // a name of at least one byte always gives one
    FuzzReached();
    Check(local);
    if (data[0] & 1) {
        Uint8 numbered[256];
        MyLocalName::Numbered(local, 2u + data[0], numbered);
        Check(numbered);
    }
    return 0;
}

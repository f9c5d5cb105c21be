// A request packet of the automation socket, as another program of the same
// user may send it: whatever it holds, the reply is one result word, and an
// Open stores text only.
#include "framework/base/UApplication.h"
#include "framework/net/UProtocolObject.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    UApplication::Init();
    UApplication::SetCommandLine("", 0);
    std::vector<Uint8> reply = UProtocolObject::HandlePacket(data, Uint32(size));
    if (reply.size() != 2 || reply[0] != 0 || reply[1] > 1)
        __builtin_trap();
    if (reply[1] == 1)
        FuzzReached();
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (UApplication::GetCommandLine(text, length, position) && length) {
        if (length > UProtocolObject::kMaxUrlLength || std::memchr(text, 0, length))
            __builtin_trap();
    }
    UApplication::FlushMessages(nullptr, nullptr, nullptr);
    return 0;
}

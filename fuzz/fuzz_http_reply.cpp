// Feeds arbitrary bytes to the HTTP reply reader in two pieces, as a
// connection might deliver them, with a small body cap. Byte 0 says whether
// the request was HEAD, byte 1 where the reply is split; the reply follows.
#include "framework/net/CHttpReplyReader.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

namespace {
struct SSink : CHttpReplyReader::Handler {
    void OnSetCookie(const Uint8*, Uint32) override {}
    void OnEchoLine(const Uint8*, Uint32 n) override { if (n > 255) __builtin_trap(); }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    SSink sink;
    CHttpReplyReader reader;
    reader.SetHandler(&sink);
    reader.Reset(data[0] & 1);
    reader.SetMaxBody(4096);
    const uint8_t* reply = data + 2;
    size_t n = size - 2;
    size_t split = n ? data[1] % (n + 1) : 0;
    reader.Append(reply, Uint32(split));
    reader.Process();
    if (!reader.IsDone()) {
        reader.Append(reply + split, Uint32(n - split));
        reader.Process();
    }
    reader.ConnectionClosed();
    if (reader.GetStatus() != 0 || reader.IsRequest())
        FuzzReached(); // past the status (or request) line
    Uint32 bodySize;
    const Uint8* body = reader.GetBody(bodySize);
    Uint32 sum = 0;
    for (Uint32 i = 0; i < bodySize; ++i)
        sum += body[i];
    asm volatile("" : : "r"(sum));
    if (bodySize > 4096)
        __builtin_trap();
    return 0;
}

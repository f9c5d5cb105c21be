// One Set-Cookie value received for a host and path the input chooses:
// byte 0 is the host's length, byte 1 the path's, then host, path and the
// header value. Whatever is kept must give a well-formed Cookie line.
#include "framework/net/CCookieList.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

namespace {
SCookieTime Now()
{
    SCookieTime t;
    t.year = 2030; t.month = 1; t.day = 1; t.weekday = 2;
    return t;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::size_t hostLength = data[0], pathLength = data[1];
    if (2 + hostLength + pathLength > size)
        return 0;
    const Uint8* host = data + 2;
    const Uint8* path = host + hostLength;
    const Uint8* value = path + pathLength;
    Uint32 valueLength = Uint32(size - 2 - hostLength - pathLength);

    CCookieList list;
    list.SetNowProc(Now);
    list.AddFromHeader(value, valueLength, host, Uint32(hostLength), path, Uint32(pathLength));
    if (list.GetCount() > 0)
        FuzzReached();
    SCookieTime expiry;
    CCookieList::ParseExpires(value, valueLength, expiry);
    for (Uint32 i = 1; i <= list.GetCount(); ++i) { // 1-based
        SCookie* c = list.GetCookie(i);
        for (char ch : c->text + c->domain + c->path)
            if (ch == '\r' || ch == '\n' || ch == 0)
                __builtin_trap();
    }
    std::string line = list.MakeCookieLine(host, Uint32(hostLength), path, Uint32(pathLength));
    if (!line.empty() && (line.size() < 2 || line.find('\r') != line.size() - 2 || line.find('\n') != line.size() - 1))
        __builtin_trap();
    std::vector<Uint8> bytes;
    list.Write(bytes);
    CCookieList again;
    again.SetNowProc(Now);
    again.Read(bytes.data(), Uint32(bytes.size()));
    return 0;
}

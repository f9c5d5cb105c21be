// Resolves a run of URLs, absolute and relative, one after another in one
// request context (lines of the input), and builds the request text after
// each: the request must stay well formed whatever the URLs held.
#include "framework/net/UHttp.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void CheckRequest(const std::string& text)
{
    // every line ends in CR LF, no bare CR or LF anywhere, one empty line at the end
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            __builtin_trap();
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            __builtin_trap();
    }
    std::size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 != text.size())
        __builtin_trap();
    std::size_t first = text.find("\r\n");
    std::size_t version = text.rfind(" HTTP/1.", first);
    if (version == std::string::npos || text.find(' ') == version) // method, one target, version
        __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    THttp ctx = UHttp::New();
    std::size_t pos = 0;
    while (pos <= size) {
        std::size_t end = pos;
        while (end < size && data[end] != 0)
            ++end;
        Uint8 url[256];
        std::size_t n = end - pos > 255 ? 255 : end - pos;
        url[0] = Uint8(n);
        for (std::size_t i = 0; i < n; ++i)
            url[1 + i] = data[pos + i];
        bool sameHost;
        if (UHttp::ParseURL(ctx, url, sameHost)) {
            FuzzReached();
            CPstr host = UHttp::GetHost(ctx);
            for (Uint32 i = 1; i <= host[0]; ++i)
                if (host[i] < 0x20 || host[i] == 0x7F || host[i] == '/' || host[i] == '@')
                    __builtin_trap();
            std::string text;
            for (int proxy = 0; proxy < 2; ++proxy)
                if (UHttp::BuildRequest(ctx, proxy == 0, proxy == 1, text))
                    CheckRequest(text);
        }
        pos = end + 1;
    }
    UHttp::Dispose(ctx);
    return 0;
}

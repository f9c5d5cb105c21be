// A banner's web page of any bytes: the first byte picks the page's address
// among a few forms, the rest is the page. Every text found must stay a
// length-prefixed string of at most 255 characters.
#include "client/tasks/MyBannerPage.h"
#include "fuzz/FuzzReached.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kPages[] = {"http://host/dir/page.html", "http://host", "http://h/a/b/c.html", "ftp://x/y", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* address = kPages[data[0] % (sizeof(kPages) / sizeof(kPages[0]))];
    Uint8 current[256];
    current[0] = Uint8(std::strlen(address));
    std::memcpy(current + 1, address, current[0]);
    Uint8 picture[256], link[256], text[256];
    if (MyBannerPage::Scan(data + 1, Uint32(size - 1), current, picture, link, text))
        FuzzReached();
    // A link of any bytes, resolved on its own.
    Uint8 raw[256];
    std::size_t n = size - 1 > 255 ? 255 : size - 1;
    raw[0] = Uint8(n);
    std::memcpy(raw + 1, data + 1, n);
    MyBannerPage::ResolveLink(raw, current);
    return 0;
}

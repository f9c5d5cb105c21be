// text/uri-list from another program's drop: the local paths it names are
// absolute, free of NUL and within the limit, and written back as a list
// they read back the same.
#include "fuzz/FuzzReached.h"
#include "platform/xdnd.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace platform::display;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A small limit too, so that the length check is met often.
    const std::size_t limit = size > 0 && (data[0] & 1) ? 16 : xdnd::kMaxPath;
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const auto paths = xdnd::ParseUriList(list, limit);
    if (paths.empty())
        return 0;
    FuzzReached();
    for (const std::string& p : paths)
        if (p.empty() || p[0] != '/' || p.size() > limit || p.find('\0') != std::string::npos)
            __builtin_trap();
    if (xdnd::ParseUriList(xdnd::UriList(paths), limit) != paths)
        __builtin_trap();
    return 0;
}

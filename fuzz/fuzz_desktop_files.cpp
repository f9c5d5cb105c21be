// The desktop files the program reads back: its desktop entry and the
// user's mimeapps.list, of any bytes (byte 0 is the entry's length in
// 16-byte steps, the entry, then the list). Registering a type keeps every
// type the entry listed; making the program the default keeps the list
// readable and the choice seen.
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "platform/desktop.h"
#include "platform/desktop_scheme.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char kProgram[] = "/opt/mirolan/mirolan";
const char kScheme[] = "x-scheme-handler/mirolan";

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

bool Has(const std::vector<std::string>& types, const std::string& type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static std::string folder = [] {
        std::string f = FuzzTempFolder("mirolan-fuzz-desktop");
        setenv("XDG_DATA_HOME", f.c_str(), 1);
        setenv("XDG_CONFIG_HOME", f.c_str(), 1);
        std::filesystem::create_directories(f + "/applications");
        return f;
    }();
    size_t entrySize = std::min<size_t>(size_t(data[0]) * 16, size - 1);
    WriteFile(platform::desktop::EntryPath(), data + 1, entrySize);
    WriteFile(platform::desktop::MimeAppsPath(), data + 1 + entrySize, size - 1 - entrySize);

    std::vector<std::string> listed = platform::desktop::ListedMimeTypes();
    if (!listed.empty())
        FuzzReached();
    platform::desktop::IsHandlerRegistered(kProgram, kScheme);
    platform::desktop::IsDefaultApplication(kScheme, "mirolan.desktop");
    platform::desktop::IsDocumentTypeRegistered("mpf");

    if (platform::desktop::RegisterHandler(kProgram, kScheme)) {
        std::vector<std::string> after = platform::desktop::ListedMimeTypes();
        for (const std::string& type : listed)
            if (type.find_first_of("\r\n") == std::string::npos && !Has(after, type))
                __builtin_trap();
        if (!platform::desktop::IsHandlerRegistered(kProgram, kScheme))
            __builtin_trap();
    }
    if (platform::desktop::SetDefaultApplication(kScheme, "mirolan.desktop") &&
        !platform::desktop::IsDefaultApplication(kScheme, "mirolan.desktop"))
        __builtin_trap();
    return 0;
}

// Folder item headers from a server: the type word and the item path that
// must stay inside the target folder.
#include "client/tasks/SMyFolderItemHeader.h"
#include "framework/base/UError.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    SMyFolderItemHeader::IsValidItemPath(data, Uint32(size));
    try {
        SMyFolderItemHeader::CheckItem(data, Uint32(size));
        FuzzReached();
    } catch (const SError&) {
    }
    return 0;
}

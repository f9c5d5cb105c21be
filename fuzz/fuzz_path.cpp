// Protocol folder paths: from text, and every reader over received bytes.
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UPathData.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>
#include <vector>

// Runs the same path readers twice, over the received bytes and over a path built from those bytes
// as text, and aborts when a returned size, offset or position falls outside its buffer.
extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const Uint32 n = Uint32(size);

    std::vector<Uint8> built(4096);
    const Uint32 builtSize = UPathData::MakeFromText(data, n, built.data(), Uint32(built.size()));
    if (builtSize > built.size())
        std::abort();

    for (const auto& [path, pathSize] : {std::pair<const Uint8*, Uint32>{data, n}, {built.data(), builtSize}}) {
        Uint8 name[256];
        Uint16 reserved;
        const Uint8* position;
        if (UPathData::GetLastName(path, pathSize, name, sizeof name, &reserved, &position) && path == data)
            FuzzReached(); // the received bytes held a whole name
        // A position must point at a byte of the path, so the end itself aborts; with an empty
        // path only null passes.
        if (position && (position < path || position >= path + pathSize))
            std::abort();
        for (Uint32 level = 0; level < 4; level++) {
            // Unlike the position above, an offset equal to pathSize passes.
            if (UPathData::GetLevelOffset(path, pathSize, level) > pathSize)
                std::abort();
        }
        Uint32 parentSize = 0;
        void* parent = UPathData::GetParent(path, pathSize, parentSize);
        if (parent && parentSize > pathSize)
            std::abort();
        UMemory::Dispose(parent);
        constexpr CPstr x = "x"_pstr;
        Uint32 longerSize = 0;
        // The result is freed unchecked; this call only has to run without failing.
        UMemory::Dispose(UPathData::AppendName(path, pathSize, x, longerSize));
    }
    return 0;
}

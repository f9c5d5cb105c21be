// "Build Data" as start-up reads it from the data folder.
#include "client/app/CMyBuildData.h"
#include "framework/base/UError.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Stores the input as the build data file, reads it back through CMyBuildData, then walks the
// trackers it yields.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set up once per process; the program folder is set before the file reference is made.
    static const std::string path = [] {
        const std::string folder = FuzzTempFolder("mirolan-fuzz-build");
        UMyDataFolder::SetProgramFolder(folder);
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyBuildData::kFileName));
        return std::string(ref.Get()->path, ref.Get()->length);
    }();
    FuzzWriteFile(path, data, size);
    CMyBuildData build;
    if (build.Read() && build.WasRead())
        FuzzReached();
    Uint8 name[256], address[256];
    // Indexes start at 1, and the first one GetTracker refuses ends the walk.
    for (Uint32 i = 1; build.GetTracker(i, name, address); i++) {
        if (name[0] > 63 || address[0] > 63)
            __builtin_trap();
    }
    return 0;
}

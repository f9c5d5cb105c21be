// Bookmark files as read from disk.
#include "client/app/CMyBookmarkFile.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one name serves the whole run: each FuzzTempPath call registers another exit
    // handler, and FuzzWriteFile truncates the file for the next input.
    static const std::string path = FuzzTempPath("mirolan-fuzz-bookmark");
    FuzzWriteFile(path, data, size);
    StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
    Uint8 address[256], login[256], password[256];
    try {
        if (CMyBookmarkFile::Read(ref.Get(), address, login, password)) {
            FuzzReached();
            // Byte 0 of each string is its length; an SError counts as a refusal and passes.
            if (login[0] > 32 || password[0] > 32)
                __builtin_trap();
        }
    } catch (const SError&) {
    }
    return 0;
}

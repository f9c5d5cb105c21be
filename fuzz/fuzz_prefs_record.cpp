// The preferences record as read from the file.
#include "client/app/CMyPrefsFile.h"
#include "framework/base/UError.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

// Decodes the input as a record, encodes what was accepted and decodes that again, trapping if the
// second decode fails or a string comes back too long.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SMyPrefs prefs;
    if (CMyPrefsFile::DecodeRecord(data, Uint32(size), prefs)) {
        FuzzReached();
        Uint8 again[CMyPrefsFile::kRecordSize];
        CMyPrefsFile::EncodeRecord(prefs, 0, 0, again);
        SMyPrefs back;
        // Byte 0 is the length: a userName of 31 passes, 32 traps.
        if (!CMyPrefsFile::DecodeRecord(again, sizeof again, back) || back.userName[0] > 31 ||
            back.autoResponse[0] > 127 || back.socksAddress[0] > 127)
            __builtin_trap();
    }
    return 0;
}

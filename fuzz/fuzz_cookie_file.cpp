// Loads arbitrary bytes as the cookie file, then writes the list back and
// reads that again: what was kept must survive the round trip.
#include "framework/net/CCookieList.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// A fixed time given to both lists, so a result depends on the input alone and not on the day of
// the run.
SCookieTime Now()
{
    SCookieTime t;
    t.year = 2030; t.month = 1; t.day = 1; t.weekday = 2;
    return t;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = FuzzTempPath("mirolan-fuzz-cookies");
    FuzzWriteFile(file, data, size);
    StFileRef ref(UFileSys::NewRefFromPath(file.data(), Uint32(file.size())));
    CCookieList list;
    list.SetNowProc(Now);
    try {
        list.Load(ref.Get());
    } catch (const SError&) {
        // A load that throws SError is an accepted outcome; any other exception escapes and stops
        // the fuzzer.
        return 0;
    }
    if (list.GetCount() > 0)
        FuzzReached();
    if (list.GetCount() > CCookieList::kMaxCookies)
        __builtin_trap();
    std::vector<Uint8> bytes;
    Uint32 written = list.Write(bytes);
    CCookieList again;
    again.SetNowProc(Now);
    again.Read(bytes.data(), Uint32(bytes.size()));
    // Compared with the count Write returned, not the list's own, so 3 written must read back as
    // 3; when 0 were written nothing is checked.
    if (written && again.GetCount() != written)
        __builtin_trap();
    std::string host = "www.example.org";
    std::string path = "/a/b";
    // The result is dropped: this run only looks for faults while matching the loaded cookies.
    list.MakeCookieLine(reinterpret_cast<const Uint8*>(host.data()), Uint32(host.size()),
                        reinterpret_cast<const Uint8*>(path.data()), Uint32(path.size()));
    return 0;
}

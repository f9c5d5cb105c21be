// The whole preferences file as start-up reads it: the record, then the
// servers window's block and the product-header list behind it. The first
// byte, when it is not 0xFF, is the tracker block's length the servers
// window would take (the block's own reader is not here yet); the rest is
// the file. What was taken is written and read back unchanged.
#include "client/app/CHttpIDList.h"
#include "client/app/CMyPrefsFile.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The entries that carry anything: an empty one is not written back.
std::vector<std::string> Entries(const CHttpIDList& list)
{
    std::vector<std::string> out;
    for (Uint32 i = 1; i <= list.GetList().GetCount(); ++i) {
        const Uint8* p = static_cast<const Uint8*>(list.GetList().GetItem(i));
        if (p[0])
            out.emplace_back(reinterpret_cast<const char*>(p + 1), p[0]);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static std::string folder = [] {
        std::string f = FuzzTempFolder("mirolan-fuzz-prefs");
        UMyDataFolder::SetProgramFolder(f);
        return f;
    }();
    {
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
        UFileSys::Open(ref.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite);
        UFileSys::Write(ref.Get(), 0, data + 1, Uint32(size - 1));
        UFileSys::Close(ref.Get());
    }
    Uint32 trackerLength = data[0];
    SMyPrefsTrackerHooks hooks;
    hooks.readTrackers = [&](SFileRef*, Uint32, Uint16, Uint16) -> Uint32 {
        if (trackerLength == 0xFF)
            Fail(kErrorClassGeneral, kErrorBadFormat);
        return trackerLength;
    };
    hooks.writeTrackers = [&](SFileRef* file, Uint32 offset) -> Uint32 {
        std::vector<Uint8> zeros(trackerLength == 0xFF ? 0 : trackerLength);
        if (!zeros.empty())
            UFileSys::Write(file, offset, zeros.data(), Uint32(zeros.size()));
        return Uint32(zeros.size());
    };
    SMyPrefs prefs;
    CHttpIDList headers;
    Uint8 raw[CMyPrefsFile::kRecordSize];
    if (!CMyPrefsFile::Read(prefs, raw, &headers, &hooks))
        return 0;
    FuzzReached();
    std::vector<std::string> before = Entries(headers);
    try {
        CMyPrefsFile::Write(prefs, &headers, &hooks);
    } catch (const SError&) {
        return 0;
    }
    SMyPrefs again;
    CHttpIDList headersAgain;
    if (!CMyPrefsFile::Read(again, nullptr, &headersAgain, &hooks) || Entries(headersAgain) != before ||
        UPString::Compare(again.userName, prefs.userName) != 0)
        __builtin_trap();
    return 0;
}

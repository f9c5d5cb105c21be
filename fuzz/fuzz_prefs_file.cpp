// The whole preferences file as start-up reads it (the input is the file):
// the record and the product-header list behind it. Then as quitting writes
// it: the record read again for the windows' places, the file written, and
// what was taken read back unchanged.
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
    if (size > 1 << 16)
        return 0;
    static std::string folder = [] {
        std::string f = FuzzTempFolder("mirolan-fuzz-prefs");
        UMyDataFolder::SetProgramFolder(f);
        return f;
    }();
    {
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
        UFileSys::Open(ref.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite);
        if (size > 0)
            UFileSys::Write(ref.Get(), 0, data, Uint32(size));
        UFileSys::Close(ref.Get());
    }
    SMyPrefs prefs;
    CHttpIDList headers;
    Uint8 raw[CMyPrefsFile::kRecordSize] = {};
    if (!CMyPrefsFile::Read(prefs, raw, &headers, nullptr))
        return 0;
    FuzzReached();
    std::vector<std::string> before = Entries(headers);
    try {
        SMyPrefs places = prefs;
        Uint8 record[CMyPrefsFile::kRecordSize] = {};
        CMyPrefsFile::Read(places, record, nullptr, nullptr);
        CMyPrefsFile::Write(prefs, &headers, nullptr);
    } catch (const SError&) {
        return 0;
    }
    SMyPrefs again;
    CHttpIDList headersAgain;
    if (!CMyPrefsFile::Read(again, nullptr, &headersAgain, nullptr) || Entries(headersAgain) != before ||
        UPString::Compare(again.userName, prefs.userName) != 0)
        __builtin_trap();
    return 0;
}

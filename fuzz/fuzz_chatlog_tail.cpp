// An existing chat log as the client opens it: the input is the whole file
// in the data folder; opening finds where the next entry goes from the
// file's end, past any blanks, closing puts the closing tag there. What the
// file held before that place is kept as it was, and the file ends with the
// tag.
#include "client/app/CMyChatLog.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "fuzz/FuzzInputFile.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static const std::string path = [] {
        const std::string folder = FuzzTempFolder("mirolan-fuzz-chatlog");
        UMyDataFolder::SetProgramFolder(folder);
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyChatLog::kFileName));
        return std::string(ref.Get()->path, ref.Get()->length);
    }();
    FuzzWriteFile(path, data, size);
    static const char kTag[] = "</ChatLog>";
    std::size_t end = size;
    while (end > 0 && (data[end - 1] == ' ' || data[end - 1] == '\t' || data[end - 1] == '\r' || data[end - 1] == '\n'))
        end--;
    if (size > CMyChatLog::kHeaderSize && end >= CMyChatLog::kTagSize &&
        std::memcmp(data + end - CMyChatLog::kTagSize, kTag, CMyChatLog::kTagSize) == 0)
        FuzzReached(); // a log closed by its tag, blanks or none after it
    try {
        CMyChatLog log;
        log.Open();
        log.Close();
    } catch (const SError&) {
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<Uint8> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (after.size() < CMyChatLog::kTagSize ||
        std::memcmp(after.data() + after.size() - CMyChatLog::kTagSize, kTag, CMyChatLog::kTagSize) != 0)
        __builtin_trap(); // the log must end closed
    const std::size_t kept = after.size() - CMyChatLog::kTagSize;
    if (size > CMyChatLog::kHeaderSize && (kept > size || !std::equal(after.begin(), after.begin() + kept, data)))
        __builtin_trap(); // nothing before the insert place changed
    return 0;
}

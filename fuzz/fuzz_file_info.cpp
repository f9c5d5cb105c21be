// A file-information reply: any field list into the texts of the
// information window.
#include "client/tasks/MyFileInfo.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size > 1 << 18)
        return 0;
    UFieldData* reply = UFieldData::New();
    UFieldData::SetHandle(reply, UMemory::NewHandleCopy(data, Int32(size)), 0);
    if (UFieldData::GetFieldCount(reply) > 0)
        FuzzReached();
    SMyFileInfo info;
    MyFileInfo::Read(reply, info);
    // The five lines of the text are always there, within the 255 characters.
    Uint32 lines = 1;
    for (Uint32 i = 1; i <= info.text[0]; i++)
        lines += info.text[i] == '\r';
    if (info.text[0] < 255 && lines < 5)
        std::abort();
    if (info.icon < 400 || info.icon > 427)
        std::abort();
    UFieldData::Dispose(reply);
    return 0;
}

#include "client/tasks/CMyStartupGetNewsCatListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyStartupListing.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

CMyStartupGetNewsCatListTask::CMyStartupGetNewsCatListTask(const void* path, Uint32 pathSize, CPstr item)
    : CMyGetNewsCatListTask(path, pathSize, true)
{
    if (item && item[0] > 0)
        UMemory::Copy(itemName, item, Uint32(item[0]) + 1);
}

void CMyStartupGetNewsCatListTask::Process()
{
    SetByteProgress();
    // The server's own error text is never shown for a start-up path.
    if (!TakeReply(false))
        return;
    if (replyError != 0) {
        Finish();
        if (IsRoot() || itemName[0] != 0) {
            gApp->ShowAlert(reinterpret_cast<CPstr>("\x0E" "Server Message"),
                            reinterpret_cast<CPstr>("\x28" "The specified bundle could not be found."), 1002, 1);
            return;
        }
        Uint8* parent = nullptr;
        Uint32 parentSize = 0;
        Uint8 item[256];
        MyStartupListing::SplitLastLevel(path, pathSize, parent, parentSize, item);
        try {
            new CMyStartupGetNewsCatListTask(parent, parentSize, item);
        } catch (...) {
            UMemory::Dispose(parent);
            throw;
        }
        UMemory::Dispose(parent);
        return;
    }
    Finish();
    gApp->ShowStartupListing(true, path, pathSize, itemName, fields);
}

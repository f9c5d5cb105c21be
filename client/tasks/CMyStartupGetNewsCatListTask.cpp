#include "client/tasks/CMyStartupGetNewsCatListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyStartupListing.h"
#include "framework/base/UMemory.h"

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
        MyStartupListing::Refused(path, pathSize, itemName,
                                  reinterpret_cast<CPstr>("\x28" "The specified bundle could not be found."),
                                  [](const void* parent, Uint32 parentSize, CPstr item) {
                                      new CMyStartupGetNewsCatListTask(parent, parentSize, item);
                                  });
        return;
    }
    Finish();
    gApp->ShowStartupListing(true, path, pathSize, itemName, fields);
}

#include "client/tasks/CMyStartupGetFileListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyStartupListing.h"
#include "framework/base/UMemory.h"

CMyStartupGetFileListTask::CMyStartupGetFileListTask(const void* path, Uint32 pathSize, CPstr item)
    : CMyGetFileListTask(path, pathSize, true)
{
    if (item && item[0] > 0)
        UMemory::Copy(itemName, item, Uint32(item[0]) + 1);
}

void CMyStartupGetFileListTask::Process()
{
    SetByteProgress();
    // The server's own error text is never shown for a start-up path.
    if (!TakeReply(false))
        return;
    if (replyError != 0) {
        Finish();
        MyStartupListing::Refused(path, pathSize, itemName,
                                  reinterpret_cast<CPstr>("\x28" "The specified folder could not be found."),
                                  [](const void* parent, Uint32 parentSize, CPstr item) {
                                      new CMyStartupGetFileListTask(parent, parentSize, item);
                                  });
        return;
    }
    Finish();
    gApp->ShowStartupListing(false, path, pathSize, itemName, fields);
}

#include "client/tasks/CMyStartupGetFileListTask.h"

#include "framework/base/UMemory.h"

CMyStartupGetFileListTask::CMyStartupGetFileListTask(const void* path, Uint32 pathSize, CPstr item)
    : CMyGetFileListTask(path, pathSize, true)
{
    if (item && item[0] > 0)
        UMemory::Copy(itemName, item, Uint32(item[0]) + 1);
}

void CMyStartupGetFileListTask::Process()
{
    ProcessStartup(false, itemName,
                   reinterpret_cast<CPstr>("\x28" "The specified folder could not be found."),
                   [](const void* parent, Uint32 parentSize, CPstr item) {
                       new CMyStartupGetFileListTask(parent, parentSize, item);
                   });
}

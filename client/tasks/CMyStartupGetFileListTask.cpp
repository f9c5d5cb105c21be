/*
 * Lists a folder at start-up, leaving the work to ProcessStartup, which gets the item name and a
 * function that starts the same task on a parent folder.
 */
#include "client/tasks/CMyStartupGetFileListTask.h"

#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

CMyStartupGetFileListTask::CMyStartupGetFileListTask(const void* path, Uint32 pathSize, CPstr item)
    : CMyGetFileListTask(path, pathSize, true)
{
    if (item && item[0] > 0)
        UMemory::Copy(itemName, item, Uint32(item[0]) + 1);
}

void CMyStartupGetFileListTask::Process()
{
    ProcessStartup(false, itemName,
                   "The specified folder could not be found."_pstr,
                   [](const void* parent, Uint32 parentSize, CPstr item) {
                       new CMyStartupGetFileListTask(parent, parentSize, item);
                   });
}

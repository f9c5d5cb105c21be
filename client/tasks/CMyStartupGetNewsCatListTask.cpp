/*
 * Lists a news bundle at start-up through ProcessStartup, which also gets the item name and the
 * means to list a parent instead.
 */
#include "client/tasks/CMyStartupGetNewsCatListTask.h"

#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

CMyStartupGetNewsCatListTask::CMyStartupGetNewsCatListTask(const void* path, Uint32 pathSize, CPstr item)
    : CMyGetNewsCatListTask(path, pathSize, true)
{
    // Null or empty input leaves itemName zeroed, which reads as a string of length 0.
    if (item && item[0] > 0)
        UMemory::Copy(itemName, item, Uint32(item[0]) + 1);
}

void CMyStartupGetNewsCatListTask::Process()
{
    ProcessStartup(true, itemName,
                   "The specified bundle could not be found."_pstr,
                   [](const void* parent, Uint32 parentSize, CPstr item) {
                       // The pointer need not be kept: the CMyTask constructor registers the new
                       // task with the application.
                       new CMyStartupGetNewsCatListTask(parent, parentSize, item);
                   });
}

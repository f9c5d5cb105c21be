/*
 * All the work happens in the constructors: both end in Launch, which finishes the task whether or
 * not a browser was started, so there is no Process here.
 */
#include "client/tasks/CMyLaunchUrlTask.h"

#include "framework/base/UText.h"
#include "framework/net/UTransport.h"

CMyLaunchUrlTask::CMyLaunchUrlTask(SHandle address) : CMyTask("Launching browser...")
{
    if (!address) {
        Finish();
        return;
    }
    // Keeps the handle's block locked while Launch copies from it.
    StHandleLocker lock(address);
    Launch(lock.Data(), UMemory::GetHandleSize(address));
}

CMyLaunchUrlTask::CMyLaunchUrlTask(const void* address, Uint32 length) : CMyTask("Launching browser...")
{
    Launch(address, address ? length : 0);
}

bool CMyLaunchUrlTask::IsWebAddress(const void* text, Uint32 length)
{
    return (length > 7 && UText::CompareNoCaseN(text, "http://", 7) == 0)
           || (length > 8 && UText::CompareNoCaseN(text, "https://", 8) == 0);
}

void CMyLaunchUrlTask::Launch(const void* address, Uint32 length)
{
    if (address && length > 0) {
        // url holds a length byte and at most 255 characters, so an address of 300 is cut to its
        // first 255.
        Uint32 n = length > 255 ? 255 : length;
        UMemory::Copy(url + 1, address, n);
        url[0] = Uint8(n);
        // Links come from servers: a page, never a program, a local file or
        // another scheme's handler.
        if (IsWebAddress(url + 1, n))
            launched = UTransport::LaunchURL(url + 1, n, nullptr, nullptr);
    }
    Finish();
}

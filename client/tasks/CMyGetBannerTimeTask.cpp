/*
 * Runs the HTTP half of a banner fetch as a task that the application steps through Process. Init
 * copies the URL, prepares the request and starts the time limit; StepRequest then sends
 * currentUrl, waits for the reply and goes back to sending when a Location comes. The stage
 * counter carries the state between steps, and Cancel, which a subclass may override, is the
 * common way out for success, failure and timeout. The timer calls back with a plain pointer to
 * the task.
 */
#include "client/tasks/CMyGetBannerTimeTask.h"

#include "client/app/CMyApplication.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UHttp.h"

namespace {

// The host of the server the client is connected to, for Referer.
void ServerHostText(Uint8 (&out)[256])
{
    out[0] = 0;
    const STransportAddress& a = gApp->serverAddress;
    if (a.type == kAddressTypeText) {
        // Copies the length byte and the text in one go, relying on the text following the length
        // directly; a 9-byte host copies 10 bytes.
        UMemory::Copy(out, &a.host.length, Uint32(a.host.length) + 1);
    } else if (a.type == kAddressTypeIPv4) {
        const Uint8* b = reinterpret_cast<const Uint8*>(&a.ipv4);
        out[0] = Uint8(UText::Format(out + 1, 255, "%lu.%lu.%lu.%lu", Uint32(b[0]), Uint32(b[1]), Uint32(b[2]),
                                     Uint32(b[3])));
    }
}

} // namespace

CMyGetBannerTimeTask::CMyGetBannerTimeTask(CPstr description, SHandle address, Uint32 inDoneMessage)
    : CMyTask(description), doneMessage(inDoneMessage)
{
    if (!address) {
        Init(nullptr, 0);
        return;
    }
    StHandleLocker lock(address);
    Init(lock.Data(), UMemory::GetHandleSize(address));
}

CMyGetBannerTimeTask::CMyGetBannerTimeTask(CPstr description, const void* address, Uint32 addressLength,
                                           Uint32 inDoneMessage)
    : CMyTask(description), doneMessage(inDoneMessage)
{
    Init(address, address ? addressLength : 0);
}

void CMyGetBannerTimeTask::Init(const void* address, Uint32 length)
{
    request = UHttp::New();
    try {
        if (gApp->toolbarWindow)
            gApp->toolbarWindow->UpdateButtons();
        // Without a URL the task ends here, before a timer exists, and Process returns at once.
        if (!address || length == 0) {
            Finish();
            return;
        }
        // The length must fit one byte: a 300-byte URL is cut to 255, which with its length byte
        // fills url exactly.
        Uint32 n = length > 255 ? 255 : length;
        UMemory::Copy(url + 1, address, n);
        url[0] = Uint8(n);
        UMemory::Copy(currentUrl, url, n + 1);
        Uint8 referer[256];
        ServerHostText(referer);
        // Its events reach the application, whose idle step runs this task.
        gApp->PrepareHttpRequest(request, referer, nullptr, false);
        timer = UTimer::New(TimeOutProc, this);
        UTimer::Start(timer, kTimeLimit, false);
    } catch (...) {
        UTimer::Dispose(timer);
        timer = nullptr;
        UHttp::Dispose(request);
        request = nullptr;
        throw;
    }
}

CMyGetBannerTimeTask::~CMyGetBannerTimeTask()
{
    // The timer holds a pointer to this task, so it goes before the rest is torn down.
    UTimer::Dispose(timer);
    if (gApp && gApp->toolbarWindow) {
        try {
            gApp->toolbarWindow->UpdateButtons();
        } catch (...) { // no failure leaves a destructor
        }
    }
    UHttp::Dispose(request);
}

void CMyGetBannerTimeTask::Cancel()
{
    Finish();
}

void CMyGetBannerTimeTask::StepRequest()
{
    for (;;) {
        if (stage == 1) {
            if (!UHttp::Request(request, currentUrl, 2, true, false, 0)) {
                Cancel();
                return;
            }
            Progress(1);
            stage = 2;
        }
        // Stage 2 is checked in the same pass that sent the request, so a reply that is already
        // done needs no further step.
        if (stage != 2 || !UHttp::IsDone(request))
            return;
        Uint8 location[256] = {};
        // Location is looked at before the status, so a redirect is followed whatever status came
        // with it. The number of redirects is not counted; the timer bounds them.
        if (UHttp::GetLocation(request, location, sizeof(location)) && location[0] > 0) {
            UMemory::Copy(currentUrl, location, Uint32(location[0]) + 1);
            stage = 1;
            continue;
        }
        if (UHttp::IsStatusError(request)) {
            Cancel();
            return;
        }
        stage = 3;
        return;
    }
}

void CMyGetBannerTimeTask::Process()
{
    if (IsFinished())
        return;
    if (stage == 1 || stage == 2)
        StepRequest();
    if (IsFinished() || stage < 3)
        return;
    Progress(3);
    Progress(6);
    Cancel();
}

void CMyGetBannerTimeTask::TimeOutProc(void* object, void*, Uint32, const void*, Uint32)
{
    CMyGetBannerTimeTask* task = static_cast<CMyGetBannerTimeTask*>(object);
    if (task->IsFinished())
        return;
    // The last step is virtual and may complete the fetch, hence the second IsFinished test before
    // Cancel.
    task->Process();
    if (!task->IsFinished())
        task->Cancel();
}

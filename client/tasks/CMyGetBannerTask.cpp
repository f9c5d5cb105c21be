/*
 * Drives a banner fetch as a state machine that runs through as many stages as it can in one call
 * and returns when it has to wait for the network. A picture goes from stage 3 straight to 6,
 * where it is shown; an HTML page is scanned first and its picture requested in stages 4 and 5.
 * Every ending in Process itself, success included, goes through Cancel, which posts the done
 * message.
 */
#include "client/tasks/CMyGetBannerTask.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/base/UText.h"
#include "framework/net/UHttp.h"
#include "framework/net/UMimeType.h"
#include "client/tasks/MyBannerPage.h"

#include <cstring>


CMyGetBannerTask::CMyGetBannerTask(CPstr description, SHandle address, Uint32 doneMessage)
    : CMyGetBannerTimeTask(description, address, doneMessage)
{
}

CMyGetBannerTask::CMyGetBannerTask(CPstr description, const void* address, Uint32 addressLength, Uint32 doneMessage)
    : CMyGetBannerTimeTask(description, address, addressLength, doneMessage)
{
}

void CMyGetBannerTask::Cancel()
{
    CMyGetBannerTimeTask::Cancel();
    UApplication::PostMessage(doneMessage, nullptr, 0, 0, nullptr, nullptr, nullptr);
}

void CMyGetBannerTask::Process()
{
    if (IsFinished())
        return;
    for (;;) {
        if (stage == 1 || stage == 2) {
            StepRequest();
            // Still in the request stages, or already over: the next call goes on from here.
            if (IsFinished() || stage < 3)
                return;
        }
        Uint32 length = 0;
        char contentType[32] = {};
        switch (stage) {
        case 3: {
            const Uint8* body = UHttp::GetBody(request, length, contentType);
            if (!body || length == 0) {
                // An empty body on an open connection means waiting; on a closed one nothing more
                // can come.
                if (!UHttp::IsConnected(request))
                    Cancel();
                return;
            }
            Progress(2);
            // Compares 9 characters only, so "text/html; charset=utf-8" counts as a page too.
            if (std::strncmp(contentType, "text/html", 9) == 0)
                stage = ScanBannerPage(body, length) ? 4 : 7;
            else
                stage = 6;
            break;
        }
        case 4:
            stage = UHttp::Request(request, pictureUrl, 2, true, false, 0) ? 5 : 7;
            Progress(3);
            break;
        case 5: {
            if (!UHttp::IsDone(request))
                return;
            Uint8 location[256] = {};
            // A redirect is handled before the status and the body, so that its own body is not
            // taken for the picture. The new address replaces pictureUrl and stage 4 asks again.
            if (UHttp::GetLocation(request, location, sizeof(location)) && location[0] > 0) {
                UMemory::Copy(pictureUrl, location, Uint32(location[0]) + 1);
                stage = 4;
                break;
            }
            if (UHttp::IsStatusError(request)) {
                Cancel();
                return;
            }
            const Uint8* body = UHttp::GetBody(request, length, contentType);
            if (!body || length == 0) {
                if (!UHttp::IsConnected(request))
                    Cancel();
                return;
            }
            Progress(4);
            stage = 6;
            break;
        }
        case 6: {
            // Reads from the same request either way: the first answer when coming from stage 3,
            // the picture when coming from stage 5. Without a page, linkUrl and linkText keep
            // their initial empty values.
            const Uint8* body = UHttp::GetBody(request, length, contentType);
            if (body && length > 0)
                gApp->SetBanner(body, length, UMimeType::ToTypeCode(contentType), linkUrl, linkText);
            Progress(5);
            stage = 7;
            break;
        }
        // Stage 7 ends here, whether a picture was shown or the page had none to offer.
        default:
            Progress(6);
            Cancel();
            return;
        }
    }
}

// currentUrl goes in as the page's own address; the other three are filled in.
bool CMyGetBannerTask::ScanBannerPage(const Uint8* page, Uint32 length)
{
    return MyBannerPage::Scan(page, length, currentUrl, pictureUrl, linkUrl, linkText);
}

void CMyGetBannerTask::ResolveLink()
{
    MyBannerPage::ResolveLink(linkUrl, currentUrl);
}

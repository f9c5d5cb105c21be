// The server's agreement (message 1105 after transaction 109), once per
// session, in the agreement window: Agree goes on with the login, Disagree
// disconnects, a dropped connection ends the wait with neither.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/windows/agreement/CMyAgreementWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/ui/SHitRecord.h"

void CMyApplication::DoShowAgreement()
{
    // A second 1105 (a late banner, a server sending 109 twice) must not
    // agree twice.
    if (agreementShown)
        return;
    agreementShown = 1;
    if (noAgreement || (!agreementText && !bannerData)) {
        new CMyAgreedTask();
        if (noAgreement)
            ClearBannerIfAny();
        return;
    }
    CMyAgreementWin* window = nullptr;
    bool bannerShown = false;
    try {
        window = new CMyAgreementWin();
        if (bannerData) {
            bannerShown = window->SetBanner(bannerData, bannerKind, bannerAddress, bannerLink);
            // One too large to show is never worth keeping.
            if (!bannerShown && window->WasBannerTooLarge())
                ClearBanner();
        }
        if (agreementText) {
            SHandle text = agreementText;
            agreementText = nullptr;
            window->SetText(text);
        } else if (!bannerShown) {
            delete window;
            new CMyAgreedTask();
            return;
        }
    } catch (...) {
        UMemory::DisposeHandle(agreementText);
        agreementText = nullptr;
        ClearBanner();
        delete window;
        if (IsConnected() || session)
            Disconnect();
        throw;
    }

    agreementWindow = window;
    const Uint64 serial = window->GetSerial();
    window->SetVisible(1);
    CMyAgreementWin::NotifyShown(window);
    Uint32 answer = 0;
    // ResetSession hits 0 on the window, so a drop ends the wait.
    while (IsConnected() && CWindow::IsLive(window, serial) && window->WaitForHit()) {
        const Uint32 id = window->NextHitID();
        if ((id == 1 || id == 2) && IsConnected()) {
            answer = id;
            break;
        }
    }
    if (agreementWindow.Get() == window)
        agreementWindow = nullptr;
    if (CWindow::IsLive(window, serial))
        delete window;
    if (answer == 1) {
        if (bannerShown)
            ClearBanner();
        new CMyAgreedTask();
    } else if (answer == 2) {
        UApplication::PostMessage(kMsgDisconnect, nullptr, 0, 0);
    }
}

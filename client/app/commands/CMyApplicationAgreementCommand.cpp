// The server's agreement (message 1105 after transaction 109), once per
// session. Without an agreement window the text goes where alerts go, and
// the user, who started us with the server's address, is taken to agree.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyAgreedTask.h"
#include "framework/base/UMemory.h"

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
    // A banner alone cannot be shown here: taken as no agreement, and the
    // banner stays stored.
    if (!agreementText) {
        new CMyAgreedTask();
        return;
    }
    // The store keeps the text (the session's reset frees it); the alert copies it.
    try {
        static const Uint8 kTitle[] = "\x09" "Agreement";
        const Uint32 size = UMemory::GetHandleSize(agreementText);
        StHandleLocker lock(agreementText);
        ShowTextAlert(kTitle, lock.Data(), Uint16(size > 4096 ? 4096 : size), kAlertIconNote, kAlertSoundNone, 1);
    } catch (...) {
        UMemory::DisposeHandle(agreementText);
        agreementText = nullptr;
        ClearBanner();
        if (IsConnected() || session)
            Disconnect();
        throw;
    }
    // The connection may have ended while the text was up.
    if (IsConnected())
        new CMyAgreedTask();
}

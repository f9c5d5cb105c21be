// The modal dialog of a command, owned for the command's whole run: the
// dialog is destroyed when the owner goes, on every path, an error included
// (unless the loop already destroyed it). NextHit runs the loop of a modal
// hit queue and tests the connection again when the action button is hit,
// so a dialog left open across a disconnect ends without effect.
//
//     StMyCommandDialog<CMyBroadcastWin> dialog(CMyBroadcastWin::New());
//     if (!dialog)
//         return;                       // no dialog: as if cancelled
//     dialog.Show();
//     for (;;) {
//         Uint32 hit = dialog.NextHit(EMyLinkTest::kLoggedIn);
//         if (hit == kDialogAction) { ...; break; }
//         if (hit == kDialogEnded || hit == kDialogCancel) break;
//     }
#pragma once

#include "client/app/CMyApplication.h"
#include "client/app/commands/MyCommandGates.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/SHitRecord.h"

enum : Uint32 {
    kDialogEnded = 0,  // the link broke at the action button, the dialog died, or the program quits
    kDialogAction = 1, // "Send", "Connect", "Save", "Execute"
    kDialogCancel = 2,
};

template <class T>
class StMyCommandDialog {
public:
    explicit StMyCommandDialog(T* dialog) : mDialog(dialog), mSerial(dialog ? dialog->GetSerial() : 0) {}
    ~StMyCommandDialog() { Destroy(); }
    StMyCommandDialog(const StMyCommandDialog&) = delete;
    StMyCommandDialog& operator=(const StMyCommandDialog&) = delete;

    // Null once the dialog is gone.
    T* Get() const { return Alive() ? mDialog : nullptr; }
    T* operator->() const { return mDialog; }
    explicit operator bool() const { return Alive(); }

    void Show()
    {
        if (Alive())
            mDialog->SetVisible(1);
    }

    // The id of the dialog's next hit. At the action button the link is
    // tested first: when it broke, kDialogEnded, and the command leaves
    // with no effect and no message. kDialogEnded too when the dialog was
    // destroyed or the program quits meanwhile.
    Uint32 NextHit(EMyLinkTest test)
    {
        SHitRecord hit;
        // Id 0 (a field's first edit, a swatch's new colour) asks nothing of
        // the loop, and must not read as the dialog's end.
        do {
            if (!NextHitRecord(hit))
                return kDialogEnded;
        } while (hit.id == 0);
        if (hit.id == kDialogAction && gApp && !MyCommandGates::LinkHolds(*gApp, test))
            return kDialogEnded;
        return hit.id;
    }

    // Waits for the action button, passing over every other hit: false when
    // the user cancelled or the dialog ended (as NextHit says).
    bool WaitForAction(EMyLinkTest test)
    {
        for (;;) {
            const Uint32 hit = NextHit(test);
            if (hit == kDialogEnded || hit == kDialogCancel)
                return false;
            if (hit == kDialogAction)
                return true;
        }
    }

    // The whole record of the next hit (without its data), for commands
    // that need its kind; false when the dialog is gone or the program quits.
    bool NextHitRecord(SHitRecord& out)
    {
        for (;;) {
            if (!Alive() || !mDialog->WaitForHit())
                return false;
            if (mDialog->GetNextHit(out, 0))
                return true;
        }
    }

    // Destroys the dialog now (the command goes on without it).
    void Destroy()
    {
        if (Alive())
            delete mDialog;
        mDialog = nullptr;
    }

private:
    bool Alive() const { return mDialog && CWindow::IsLive(mDialog, mSerial); }

    T* mDialog;
    Uint64 mSerial;
};

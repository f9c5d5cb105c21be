// The About window: picture 130 until the user clicks it. Made once, then
// hidden and shown again.
#include "client/app/CMyApplication.h"

#include "client/windows/about/MyClickPicWindow.h"
#include "framework/ui/CWindow.h"

namespace {

constexpr Int32 kAboutPicture = 130;
constexpr SRect kAboutBounds = {0, 0, 216, 333};
constexpr Uint16 kPlaceCentred = 2;

} // namespace

void CMyApplication::DoShowAbout()
{
    // A second About reaching us from inside the wait below must not nest.
    if (aboutShowing)
        return;
    aboutShowing = true;
    struct StClearFlag {
        bool& flag;
        ~StClearFlag() { flag = false; }
    } clear{aboutShowing};
    if (aboutWindow) {
        // The click that hid it last time is still queued.
        SHitRecord stale;
        while (aboutWindow->GetNextHit(stale, 0)) {
        }
    } else {
        aboutWindow = NewClickPicWindow(kAboutBounds, kAboutPicture, nullptr);
        if (!aboutWindow)
            return;
    }
    CWindow* const about = aboutWindow;
    const Uint64 serial = about->GetSerial();
    about->SetAutoBounds(kPlaceCentred, 0);
    about->SetVisible(1);
    if (about->WaitForHit() && CWindow::IsLive(about, serial))
        about->SetVisible(0);
}

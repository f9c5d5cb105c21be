// The program's entry point. The command line goes to the framework's
// start-up, which keeps a mirolan:// link or a bookmark file to open. A link
// for a client that already runs is handed to it, and this start ends. Else
// the client runs until it quits; SIGINT and SIGTERM ask it to quit as its
// frame window's close would, so that it saves its state on the way out.
#include "client/app/CMyApplication.h"
#include "client/windows/small/CMyAgreementWin.h"
#include "framework/base/UApplication.h"
#include "framework/net/UProtocolObject.h"
#include "framework/ui/CWindowServices.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CColorChooser.h"
#include "framework/views/CFileDialog.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"
#include "platform/signals.h"
#include "streaming/datahandler/UQuickTime.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int gExitCode = 0;

bool OffScreen()
{
    const char* which = std::getenv("MIROLAN_DISPLAY");
    return which && std::strcmp(which, "offscreen") == 0;
}

// The X display, or with MIROLAN_DISPLAY=offscreen (tests) windows in memory.
std::unique_ptr<platform::display::Display> OpenDisplay()
{
    if (OffScreen())
        return std::make_unique<platform::display::OffscreenDisplay>();
    std::string error;
    auto display = platform::display::OpenX11(nullptr, error);
    if (!display) {
        const std::string text = error + " Mirolan needs an X display to show its windows.";
        UApplication::ShowStartupMessage("Mirolan", text.data(), Uint32(text.size()));
    }
    return display;
}

void RunClient()
{
    if (UProtocolObject::HandOffCommandLine())
        return;
    auto display = OpenDisplay();
    if (!display) {
        gExitCode = 1;
        return;
    }
    platform::display::SetCurrent(display.get());
    UWindow::SetDisplay(display.get());
    CWindowServices::Install();
    // Alerts, file dialogs and the colour chooser become windows where
    // someone can answer them; off screen nobody can: alerts stay on the
    // terminal, the dialogs answer none.
    if (!OffScreen()) {
        UAlert::Install();
        CFileDialog::Install();
        CColorChooser::Install();
    } else {
        // The agreement, which nobody can read off screen, is taken as agreed.
        // Hits are queued while the window waits, which begins right after.
        CMyAgreementWin::SetShownHook([](CMyAgreementWin* window) {
            platform::MainLoop().Post([window] {
                if (CWindow::IsValid(window)) {
                    SHitRecord agree;
                    agree.id = 1;
                    window->Hit(agree);
                }
            });
        });
    }
    // Called on the loop's thread, never inside the signal handler.
    platform::signals::WatchTermination(platform::MainLoop(), [](int) {
        if (UApplication::GetQueue())
            UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0);
    });
    // Movies play when the player starts; the client goes on either way.
    try {
        UQuickTime::Init();
    } catch (...) {
    }
    gExitCode = ClientMain();
    platform::signals::StopWatching();
    UAlert::Remove();
    CUIServices::Install(nullptr);
    UWindow::SetDisplay(nullptr);
    platform::display::SetCurrent(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    int code = UApplication::Main(argc, argv, RunClient);
    return code != 0 ? code : gExitCode;
}

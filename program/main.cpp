// The program's entry point. The command line goes to the framework's
// start-up, which keeps a mirolan:// link or a bookmark file to open. A link
// for a client that already runs is handed to it, and this start ends. One
// client at a time owns the "Data" folder. Else the client runs until it
// quits; SIGINT and SIGTERM ask it to quit as its frame window's close
// would, so that it saves its state on the way out.
#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/agreement/CMyAgreementWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMacRoman.h"
#include "framework/net/UProtocolObject.h"
#include "framework/ui/CWindowServices.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CColorChooser.h"
#include "framework/views/CFileDialog.h"
#include "framework/views/UAlertWindow.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"
#include "platform/signals.h"
#include "streaming/datahandler/UQuickTime.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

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

void Say(const std::string& text)
{
    UApplication::ShowStartupMessage("Mirolan", text.data(), Uint32(text.size()));
}

// A client that holds "Data" listens a moment after it took the folder:
// a link waits for it, within a bound, rather than being lost.
UProtocolObject::EHandOff HandOffToTheHolder()
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(10);
    for (;;) {
        UProtocolObject::EHandOff result = UProtocolObject::HandOffCommandLine();
        if (result != UProtocolObject::kHandOffNone || steady_clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

// False when this start must end: its link went to the running client, or
// it could not. gExitCode says which.
bool ClaimTheStart()
{
    UProtocolObject::EHandOff handOff = UProtocolObject::HandOffCommandLine();
    if (handOff == UProtocolObject::kHandOffNone && !UMyDataFolder::LockDataFolder()) {
        if (!UProtocolObject::CommandLineIsLink()) {
            Say("Another Mirolan client is already running with the folder \""
                + UMacRoman::FromUTF8(UMyDataFolder::GetDataFolderPath()) + "\". Only one client at a time can use it.");
            gExitCode = 1;
            return false;
        }
        std::string problem;
        const std::string socket = UProtocolObject::GetSocketPath(&problem);
        if (socket.empty()) {
            Say("The link cannot reach the Mirolan client that is already running: " + UMacRoman::FromUTF8(problem) + ".");
            gExitCode = 1;
            return false;
        }
        handOff = HandOffToTheHolder();
        if (handOff == UProtocolObject::kHandOffNone) {
            // The holder never listened where this start looks: nobody
            // refused the link, nobody was there to take it.
            Say("Nothing answered at \"" + UMacRoman::FromUTF8(socket) + "\" to take the link, though another Mirolan client holds the "
                "folder \"" + UMacRoman::FromUTF8(UMyDataFolder::GetDataFolderPath()) + "\". Quit that client, then "
                "open the link again.");
            gExitCode = 1;
            return false;
        }
    }
    if (handOff == UProtocolObject::kHandOffFailed) {
        Say("The Mirolan client that is already running did not take the link. Try again once it has started, "
            "or quit it first.");
        gExitCode = 1;
        return false;
    }
    return handOff == UProtocolObject::kHandOffNone;
}

void RunClient()
{
    // Links go to a client on this start's display only.
    if (!OffScreen()) {
        const char* display = std::getenv("DISPLAY");
        UProtocolObject::SetDisplay(display ? display : "");
    }
    if (!ClaimTheStart())
        return;
    struct StUnlock {
        ~StUnlock() { UMyDataFolder::UnlockDataFolder(); }
    } unlock;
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
            platform::MainLoop().Post([window, serial = window->GetSerial()] {
                if (CWindow::IsLive(window, serial)) {
                    SHitRecord agree;
                    agree.id = 1;
                    window->Hit(agree);
                }
            });
        });
    }
    platform::signals::IgnoreFileSizeLimit();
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
    if (UWindow::IsDisplayLost()) {
        // Quit has run (preferences and cookies are written); the windows
        // are gone with the server, so the terminal hears why.
        const char* name = std::getenv("DISPLAY");
        Say(std::string("The connection to the X display \"") + (name ? name : "") + "\" was lost; Mirolan has quit.");
        if (gExitCode == 0)
            gExitCode = 1;
    }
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

// The program's entry point. The command line goes to the framework's
// start-up, which keeps a mirolan:// link or a bookmark file to open. A link
// for a client that already runs is handed to it, and this start ends. Else
// the client runs until it quits; SIGINT and SIGTERM ask it to quit as its
// frame window's close would, so that it saves its state on the way out.
#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/net/UProtocolObject.h"
#include "platform/signals.h"
#include "streaming/datahandler/UQuickTime.h"

namespace {

int gExitCode = 0;

void RunClient()
{
    if (UProtocolObject::HandOffCommandLine())
        return;
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (!UApplication::GetCommandLine(text, length, position) || length == 0) {
        // Without windows there is nothing to click yet: say how to connect
        // instead of waiting in silence.
        static const char kNotice[] =
            "This client has no windows yet. Start it with a mirolan:// address or a bookmark file, "
            "for example: mirolan mirolan://guest@127.0.0.1:5500. Ctrl-C quits.";
        UApplication::ShowStartupMessage("Mirolan", kNotice, sizeof(kNotice) - 1);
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
}

} // namespace

int main(int argc, char** argv)
{
    int code = UApplication::Main(argc, argv, RunClient);
    return code != 0 ? code : gExitCode;
}

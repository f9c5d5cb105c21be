// The program's entry point. The command line goes to the framework's
// start-up, which keeps a mirolan:// link or a bookmark file to open. A link
// for a client that already runs is handed to it, and this start ends. Else
// the client runs until it quits; SIGINT and SIGTERM ask it to quit as its
// frame window's close would, so that it saves its state on the way out.
#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/net/UProtocolObject.h"
#include "platform/signals.h"

namespace {

int gExitCode = 0;

void RunClient()
{
    if (UProtocolObject::HandOffCommandLine())
        return;
    // Called on the loop's thread, never inside the signal handler.
    platform::signals::WatchTermination(platform::MainLoop(), [](int) {
        if (UApplication::GetQueue())
            UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0);
    });
    gExitCode = ClientMain();
    platform::signals::StopWatching();
}

} // namespace

int main(int argc, char** argv)
{
    int code = UApplication::Main(argc, argv, RunClient);
    return code != 0 ? code : gExitCode;
}

// The built program on a bare X server and under openbox, driven by X input
// against the test peer's real folder: a link whose password is "!!!" asks
// for the password and then lists its folder; an upload chosen in the Open
// dialog that the server holds open is a transfer, so Disconnect asks first
// with "Confirm Disconnect", and disconnecting ends the upload's connection
// at once.
#include "tests/peer/FlatFile.h"
#include "tests/peer/PeerBytes.h"
#include "tests/peer/TransferPeer.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct ProgramFolderTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-folder-"};
    TempFolder remote{"mirolan-folder-remote-"};
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDesktop(GetParam()))
            GTEST_SKIP() << "no Xvfb";
        fs::create_directories(fs::path(remote.path) / "in");
        port = files.Start();
        files.GrantEveryRight();
    }
    void TearDown() override
    {
        run.Stop();
        files.Transfers().ResumeReading();
        files.Stop();
    }
    // Clicks the window's point (its content's coordinates) until a window
    // of that name shows: a click taken while another window came to the
    // front is lost. The window shown, or empty.
    std::string ClickUntilShown(const std::string& window, int x, int y, const std::string& name)
    {
        for (int i = 0; i < 4; ++i) {
            run.Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
            const std::string shown = run.WaitForWindow(name, 5000ms);
            if (!shown.empty())
                return shown;
        }
        return {};
    }
};

std::string Name(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnderOpenbox" : "OnABareServer";
}

TEST_P(ProgramFolderTest, ALinkThatAsksForThePasswordListsItsFolder)
{
    const pid_t pid = run.StartProgram({"mirolan://guest:!!!@127.0.0.1:" + std::to_string(port) + "/Files/in"},
                                       "client.log", run.DisplayName());
    ASSERT_NE(pid, 0);
    const std::string connect = run.WaitForWindow("Connect");
    ASSERT_FALSE(connect.empty()) << run.Log("client.log");
    run.Keep(connect, "connect-from-link");
    EXPECT_TRUE(files.Server().RequestsOfType(107).empty()) << "nothing sent before the password";
    // The password field has the focus; Return presses Connect.
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        run.Tool({"xdotool", "windowfocus", "--sync", connect, "type", "secret"});
        run.Tool({"xdotool", "windowfocus", "--sync", connect, "key", "Return"});
        return ProgramRun::WaitUntil([&] { return run.Gone("Connect"); }, 400ms);
    }));
    ASSERT_TRUE(files.Server().WaitForRequest(107, 30000ms)) << run.Log("client.log");
    EXPECT_EQ(files.Server().RequestsOfType(107).front().fields.Data(106), peer::Complement("secret"));
    EXPECT_FALSE(run.WaitForWindow("in").empty()) << "the link's folder opens\n" << run.Log("client.log");
    bool listed = false;
    for (const auto& request : files.Server().RequestsOfType(200))
        listed = listed || request.fields.Data(202) == peer::PathList({"in"});
    EXPECT_TRUE(listed) << "its listing was asked for";
    EXPECT_EQ(0, ProgramRun::EndProgram(pid)) << run.Log("client.log");
}

TEST_P(ProgramFolderTest, AHeldUploadMakesDisconnectAskAndADisconnectEndsItsConnection)
{
    // The Open dialog starts in the Downloads folder: the file is its only entry.
    fs::create_directories(run.prog / "Downloads");
    std::ofstream(run.prog / "Downloads" / "big.bin", std::ios::binary) << std::string(8u << 20, 'u');
    peer::UploadRules rules;
    rules.pauseAfter = 100000;
    files.SetUploadRules(rules);

    const pid_t pid = run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/in"},
                                       "client.log", run.DisplayName());
    ASSERT_NE(pid, 0);
    const std::string toolbar = run.WaitForWindow("Mirolan Connect");
    ASSERT_FALSE(toolbar.empty()) << run.Log("client.log");
    const std::string folder = run.WaitForWindow("in");
    ASSERT_FALSE(folder.empty()) << "the link's folder opens\n" << run.Log("client.log");

    // Upload, third in the file window's bar at {57, 3, 81, 27}.
    ASSERT_TRUE(run.Focus(folder));
    const std::string open = ClickUntilShown(folder, 69, 15, "Open");
    ASSERT_FALSE(open.empty()) << run.Log("client.log");
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        run.Tool({"xdotool", "windowfocus", "--sync", open, "key", "Down", "Return"});
        return run.Gone("Open") || files.Transfers().Sessions().size() == 1;
    }));
    ASSERT_TRUE(files.Transfers().WaitForSessions(1, 30000ms)) << run.Log("client.log");
    ASSERT_TRUE(files.Transfers().WaitForReceived(0, 100000, 30000ms)) << run.Log("client.log");

    // Disconnect, at {344, 3, 368, 27} of the toolbar, asks while the upload runs.
    ASSERT_TRUE(run.Focus(toolbar));
    const std::string confirm = ClickUntilShown(toolbar, 356, 15, "Confirm Disconnect");
    ASSERT_FALSE(confirm.empty()) << "the upload counts as a transfer\n" << run.Log("client.log");
    run.Keep(confirm, "confirm-disconnect-upload");
    EXPECT_FALSE(files.Transfers().Sessions()[0].done) << "held open while the question is up";

    // "Disconnect" is the default button: the upload's connection ends with it.
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        run.Tool({"xdotool", "windowfocus", "--sync", confirm, "key", "Return"});
        return ProgramRun::WaitUntil([&] { return run.Gone("Confirm Disconnect"); }, 400ms);
    }));
    EXPECT_TRUE(files.Transfers().WaitForDone(0, 5000ms)) << "the upload's connection is still open";
    EXPECT_TRUE(files.Transfers().Sessions()[0].clientClosed);
    EXPECT_EQ(0, ProgramRun::EndProgram(pid)) << run.Log("client.log");
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramFolderTest, ::testing::Values(false, true), Name);

} // namespace

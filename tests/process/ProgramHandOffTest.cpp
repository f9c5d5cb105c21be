// A link handed to the running client outside a desktop session (no
// XDG_RUNTIME_DIR, as in a root shell, su or ssh): the running client listens
// in a folder of the user's alone in the temporary folder, and a second start
// with a link hands it over and ends; on a bare X server and under openbox.
#include "tests/peer/DemoScript.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct ProgramHandOffTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-handoff-", {"1024x768x24"}};
    peer::MirolanServer server;
    std::uint16_t port = 0;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (!run.StartDesktop(GetParam()))
            GTEST_SKIP() << "no Xvfb";
        peer::InstallDemoScript(server);
        port = server.Start();
    }
    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }
    std::string Url() const { return "mirolan://127.0.0.1:" + std::to_string(port); }
};

std::string Name(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "UnderOpenbox" : "OnABareServer";
}

TEST_P(ProgramHandOffTest, WithoutASessionFolderTheLinkReachesTheRunningClient)
{
    const fs::path tmp = run.top / "tmp";
    fs::create_directories(tmp);
    const std::vector<std::string> env = {"TMPDIR=" + tmp.string()};
    const pid_t first = run.StartProgram({}, "first.log", run.DisplayName(), "", env);
    ASSERT_NE(0, first);
    const fs::path folder = tmp / ("mirolan-" + std::to_string(::getuid()));
    // named after the display (":N"), whose client alone takes its links
    const fs::path socket = folder / ("mirolan-" + run.DisplayName().substr(1) + ".sock");
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return fs::exists(socket); }, 60000ms))
        << run.Log("first.log");
    struct stat st;
    ASSERT_EQ(0, ::lstat(folder.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777) << "the folder is the user's alone";
    EXPECT_EQ(::getuid(), st.st_uid);

    const pid_t second = run.StartProgram({Url()}, "second.log", run.DisplayName(), "", env);
    ASSERT_NE(0, second);
    EXPECT_EQ(0, ProgramRun::WaitExit(second, 60000ms)) << run.Log("second.log");
    EXPECT_EQ("", run.Log("second.log")) << "handed over without a word";
    ASSERT_TRUE(server.WaitForRequest(107, 30000ms)) << "the running client connected\n" << run.Log("first.log");
    EXPECT_EQ(1u, server.Handshakes().size());
    EXPECT_EQ(-1, ProgramRun::WaitExit(first, 0ms)) << run.Log("first.log");

    EXPECT_EQ(0, ProgramRun::EndProgram(first)) << run.Log("first.log");
    EXPECT_FALSE(fs::exists(socket)) << "the socket goes with its client";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramHandOffTest, ::testing::Values(false, true), Name);

} // namespace

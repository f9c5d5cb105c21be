// The built program off screen, started with a mirolan:// URL of a file on
// the test peer's real folder, downloading it into its Downloads folder:
// a name of 255 bytes, a path typed in UTF-8 that the server holds in its
// own text, and a download that passes the file-size limit (ulimit -f),
// which is told as a full disk, keeps the partial file and leaves the
// program running.
#include "tests/peer/TransferPeer.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Pattern(std::size_t n)
{
    std::string s(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 7 + i / 251) % 26);
    return s;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder, one a line.
std::string Listing(const fs::path& folder)
{
    std::string names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names += e.path().filename().string() + "\n";
    return names;
}

struct ProgramDownloadTest : ::testing::Test {
    ProgramRun run{"mirolan-download-"};
    TempFolder remote{"mirolan-download-remote-"};
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;

    void SetUp() override
    {
        const std::string skip = run.Prepare();
        if (!skip.empty())
            GTEST_SKIP() << skip;
        port = files.Start();
        // every right, so that the downloads are allowed
        files.GrantEveryRight();
    }
    void TearDown() override
    {
        run.Stop();
        files.Stop();
    }
    void Put(const std::string& name, const std::string& data)
    {
        std::ofstream(fs::path(remote.path) / name, std::ios::binary) << data;
    }
    // The program on the URL of that path, with at most limit bytes a file
    // (0: no limit of ours).
    pid_t Start(const std::string& path, rlim_t limit = 0)
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (limit) {
            rlimit cut = saved;
            cut.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &cut);
        }
        const pid_t pid =
            run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/" + path}, "client.log", "");
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_NE(pid, 0);
        return pid;
    }
    fs::path Downloads() const { return run.prog / "Downloads"; }
    void Quit(pid_t pid)
    {
        ASSERT_EQ(0, ::kill(pid, SIGTERM));
        EXPECT_EQ(0, ProgramRun::WaitExit(pid, 30000ms)) << run.Log("client.log");
    }
};

} // namespace

TEST_F(ProgramDownloadTest, LongAndNonAsciiNamesDownloadWhole)
{
    // 251 bytes of stem and ".txt": the local name leaves room for ".mpf".
    const std::string longName = std::string(251, 'n') + ".txt";
    const struct {
        const char* what;
        std::string remoteName; // the server's text (Mac Roman)
        std::string urlPath;    // as the desktop hands it over (UTF-8)
        std::string localName;  // UTF-8
    } cases[] = {
        {"a name of 255 bytes", longName, longName, std::string(247, 'n') + ".txt"},
        {"an accented name", "M\x9Fller.txt", "M\xC3\xBCller.txt", "M\xC3\xBCller.txt"},
        // e acute is 0x8E in Mac Roman, a letter and not a byte to replace
        {"an e acute", "Caf\x8E.txt", "Caf\xC3\xA9.txt", "Caf\xC3\xA9.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = Pattern(5000 + c.remoteName.size());
        Put(c.remoteName, data);
        const pid_t pid = Start(c.urlPath);
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return Read(Downloads() / c.localName) == data; }, 60000ms))
            << Listing(Downloads()) << run.Log("client.log");
        Quit(pid);
        EXPECT_EQ(run.Log("client.log").find("ERROR"), std::string::npos) << run.Log("client.log");
    }
}

TEST_F(ProgramDownloadTest, PastTheFileSizeLimitTheDiskErrorIsToldAndThePartialFileKept)
{
    Put("big.bin", Pattern(1 << 20));
    const pid_t pid = Start("big.bin", 256 * 1024);
    const std::string said = "ERROR: ";
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Log("client.log").find(said) != std::string::npos; }, 60000ms))
        << run.Log("client.log");
    const std::string log = run.Log("client.log");
    EXPECT_NE(log.find("ID 4/101"), std::string::npos) << log; // the full disk's error
    EXPECT_EQ(log.find(" @ "), std::string::npos) << "no source place for the user\n" << log;
    const fs::path partial = Downloads() / "big.bin.mpf";
    ASSERT_TRUE(fs::exists(partial)) << log;
    EXPECT_GT(fs::file_size(partial), 64u * 1024);
    EXPECT_LE(fs::file_size(partial), 256u * 1024);
    // still running, and quits as ever
    Quit(pid);
    EXPECT_TRUE(fs::exists(partial));
}

#include "framework/net/UProtocolObject.h"

#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "platform/local_socket.h"
#include "tests/base/AppFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Recorder {
    std::vector<Uint32> ids;
    static void Proc(void* object, void*, Uint32 id, const void*, Uint32) { static_cast<Recorder*>(object)->ids.push_back(id); }
};

// Reads open requests as the application does and keeps the links they give.
struct Opener {
    std::vector<std::string> links;
    static void Proc(void* object, void*, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<Opener*>(object);
        if (id == kMsgOpenRequest) {
            while (SFileRef* ref = UApplication::NextOpenRequest())
                UFileSys::Dispose(ref);
        } else if (id == kMsgOpenURL) {
            self->links.emplace_back(static_cast<const char*>(data), size);
        }
    }
};

std::string StoredCommandLine()
{
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (!UApplication::GetCommandLine(text, length, position) || !text)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text), length);
}

class ProtocolObjectTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        folder = temp.path;
        ASSERT_FALSE(folder.empty());
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old)
            savedRuntime = old;
        hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        UProtocolObject::SetSocketPath("");
        UApplication::ClearCommandLine();
    }
    void TearDown() override
    {
        UProtocolObject::Revoke();
        UApplication::ClearCommandLine();
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        AppFixture::TearDown();
    }

    // The second start runs on its own thread; this one is the running
    // client, which answers on the listener's thread without running its
    // loop. The link reaches the stored command line once the loop runs.
    UProtocolObject::EHandOff HandOffFromAnotherStart(const std::string& url)
    {
        UProtocolObject::EHandOff result = UProtocolObject::kHandOffNone;
        std::thread second([&] { result = UProtocolObject::HandOff(url.data(), Uint32(url.size())); });
        second.join();
        loop->Pump(platform::PumpMode::DontWait);
        return result;
    }

    TempFolder temp{"runtime"};
    std::string folder, savedRuntime;
    bool hadRuntime = false;
};

TEST_F(ProtocolObjectTest, ASecondStartHandsItsLinkToTheRunningClient)
{
    ASSERT_TRUE(UProtocolObject::Register());
    EXPECT_EQ(UProtocolObject::GetSocketPath(), folder + "/mirolan.sock");
    struct stat st;
    ASSERT_EQ(stat((folder + "/mirolan.sock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);

    // The client's own link is not read yet when two more arrive: each
    // waits for the one before it, none replaces another.
    Opener opener;
    UApplication::SetMessageHandler(&Opener::Proc, &opener);
    const std::string own = "mirolan://own.example/";
    UApplication::SetCommandLine(own.data(), Uint32(own.size()));
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0, 0);
    EXPECT_EQ(UProtocolObject::kHandOffTaken, HandOffFromAnotherStart("mirolan://first.example:5500/"));
    EXPECT_EQ(UProtocolObject::kHandOffTaken, HandOffFromAnotherStart("mirolan://second.example/"));
    UApplication::ProcessMessages();
    EXPECT_EQ(opener.links, (std::vector<std::string>{own, "mirolan://first.example:5500/", "mirolan://second.example/"}));

    // Nobody reading the command line: the link still goes in, after a bounded wait.
    Recorder rec;
    UApplication::SetMessageHandler(&Recorder::Proc, &rec);
    UApplication::SetCommandLine(own.data(), Uint32(own.size()));
    EXPECT_EQ(UProtocolObject::kHandOffTaken, HandOffFromAnotherStart("mirolan://late.example/"));
    UApplication::ProcessMessages();
    EXPECT_EQ(StoredCommandLine(), "mirolan://late.example/");
    EXPECT_EQ(rec.ids, (std::vector<Uint32>{kMsgOpenRequest}));

    UProtocolObject::Revoke();
    EXPECT_NE(stat((folder + "/mirolan.sock").c_str(), &st), 0);
    EXPECT_EQ(UProtocolObject::kHandOffNone, HandOffFromAnotherStart("mirolan://third.example/"));
}

// A link goes to the client of the start's own display: a start on another
// display finds nobody there and goes on (before, it handed the link to a
// client whose windows are on a display its user does not look at).
TEST_F(ProtocolObjectTest, LinksReachOnlyTheClientOfTheSameDisplay)
{
    struct {
        const char* display;
        const char* name;
    } names[] = {
        {"", "mirolan.sock"},           {":0", "mirolan-0.sock"},
        {":0.1", "mirolan-0.sock"},     {"unix:3", "mirolan-3.sock"},
        {"localhost:10.0", "mirolan-localhost-10.sock"},
        {"host.example:2", "mirolan-host.example-2.sock"},
        {"a-host-within-the-limit.example.org.lan:7", "mirolan-a-host-within-the-limit.example.org.lan-7.sock"},
    };
    for (const auto& n : names)
        EXPECT_EQ(UProtocolObject::SocketName(n.display), n.name) << n.display;

    // Each group is one display (its screens, the "unix" host); no two
    // groups share a name, however long the host (before, a name was cut
    // to 40 bytes, and with a long host the display number was what went).
    const std::string longHost = "a-very-long-host-name.subdomain.example.org";
    const std::string longerHost(200, 'h');
    const std::vector<std::vector<std::string>> displays = {
        {""},
        {":0", ":0.0", ":0.1", "unix:0"},
        {":1", "unix:1.2"},
        {":10"},
        {":11"},
        {"localhost:10", "localhost:10.0"},
        {longHost + ":10", longHost + ":10.0", longHost + ":10.3"},
        {longHost + ":11", longHost + ":11.0"},
        {longHost + "x:1"},
        {longHost + "y:1"},
        {longerHost + ":1", longerHost + ":1.1"},
        {longerHost + ":12345678901234567890"},
        {longerHost + "x:1"},
        {"/tmp/launch-x/org.x:0"},
        {"_tmp_launch-x_org.x:0"},
        {"host_1:0"},
        {"host/1:0"},
    };
    std::map<std::string, std::size_t> owner;
    for (std::size_t g = 0; g < displays.size(); g++) {
        const std::string name = UProtocolObject::SocketName(displays[g].front());
        for (const std::string& d : displays[g])
            EXPECT_EQ(UProtocolObject::SocketName(d), name) << "'" << d << "' is the display '" << displays[g].front() << "'";
        const auto [it, fresh] = owner.emplace(name, g);
        EXPECT_TRUE(fresh) << "'" << displays[g].front() << "' and '" << displays[it->second].front() << "' share " << name;
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_"),
                  std::string::npos)
            << name;
        // beside the number, no more than a socket's address has room for beside its folder
        const std::string& d = displays[g].front();
        const std::size_t number = d.empty() ? 0 : d.size() - d.rfind(':') - 1;
        EXPECT_LE(name.size(), std::strlen("mirolan-") + 40 + 1 + number + std::strlen(".sock")) << name;
    }
    EXPECT_NE(UProtocolObject::SocketName(longerHost + ":1").find("-1.sock"), std::string::npos);

    UProtocolObject::SetDisplay(":1");
    ASSERT_TRUE(UProtocolObject::Register());
    EXPECT_EQ(UProtocolObject::GetSocketPath(), folder + "/mirolan-1.sock");
    UProtocolObject::SetDisplay(":2");
    EXPECT_EQ(UProtocolObject::kHandOffNone, HandOffFromAnotherStart("mirolan://other.example/"));
    UProtocolObject::SetDisplay(":1.0");
    EXPECT_EQ(UProtocolObject::kHandOffTaken, HandOffFromAnotherStart("mirolan://same.example/"));
    UProtocolObject::Revoke();
    UProtocolObject::SetDisplay("");
}

TEST_F(ProtocolObjectTest, TheCommandLineOfASecondStart)
{
    ASSERT_TRUE(UProtocolObject::Register());
    struct { const char* line; bool handed; } cases[] = {
        {"mirolan://server.example/files", true},
        {"\"mirolan://server.example/\"", true},
        {"/home/user/Bookmark file", false},
        {"", false},
    };
    for (auto& c : cases) {
        std::string line = c.line;
        // what the second start's StartUp would have stored
        UApplication::SetCommandLine(line.data(), Uint32(line.size()));
        EXPECT_EQ(UProtocolObject::CommandLineIsLink(), c.handed) << c.line;
        EXPECT_EQ(UProtocolObject::HandOffCommandLine(),
                  c.handed ? UProtocolObject::kHandOffTaken : UProtocolObject::kHandOffNone)
            << c.line;
        loop->Pump(platform::PumpMode::DontWait);
    }
}

TEST_F(ProtocolObjectTest, OneListenerAndStaleSockets)
{
    // nobody listens: a hand-off fails and the caller starts as usual
    EXPECT_EQ(UProtocolObject::kHandOffNone, UProtocolObject::HandOff("mirolan://x/", 12));
    ASSERT_TRUE(UProtocolObject::Register());
    // the socket file is put in place only once it listens: nothing else is left beside it
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().string());
        EXPECT_EQ(names, std::vector<std::string>{UProtocolObject::GetSocketPath()});
    }
    // a second client of the same user cannot take the socket over
    auto other = platform::local_socket::Listener::Open(UProtocolObject::GetSocketPath(),
                                                         [](const Uint8*, std::size_t) { return platform::local_socket::Bytes{}; });
    EXPECT_EQ(other, nullptr);
    UProtocolObject::Revoke();

    // a socket file left by a client that ended without revoking is replaced
    {
        auto stale = platform::local_socket::Listener::Open(UProtocolObject::GetSocketPath(),
                                                             [](const Uint8*, std::size_t) { return platform::local_socket::Bytes{}; });
        ASSERT_NE(stale, nullptr);
        std::string kept = UProtocolObject::GetSocketPath() + ".kept";
        ASSERT_EQ(link(UProtocolObject::GetSocketPath().c_str(), kept.c_str()), 0);
        stale.reset();
        ASSERT_EQ(rename(kept.c_str(), UProtocolObject::GetSocketPath().c_str()), 0);
    }
    EXPECT_TRUE(UProtocolObject::Register());
    UProtocolObject::Revoke();

    // a plain file of that name is not ours to remove
    std::ofstream(UProtocolObject::GetSocketPath()) << "data";
    EXPECT_FALSE(UProtocolObject::Register());

    // without a session folder: the user's own folder in the temporary one
    std::remove(UProtocolObject::GetSocketPath().c_str());
    unsetenv("XDG_RUNTIME_DIR");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", folder.c_str(), 1);
    EXPECT_EQ(UProtocolObject::GetSocketPath(), folder + "/mirolan-" + std::to_string(getuid()) + "/mirolan.sock");
    EXPECT_TRUE(UProtocolObject::Register());
    UProtocolObject::Revoke();
    if (oldTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(ProtocolObjectTest, Methods)
{
    EXPECT_EQ(UProtocolObject::Initialize("mirolan", 7, "u", 1), 1);
    EXPECT_EQ(UProtocolObject::Initialize("MIROLAN", 7, "u", 1), 0);
    EXPECT_EQ(UProtocolObject::Initialize("mirolanx", 8, "u", 1), 0);
    EXPECT_EQ(UProtocolObject::Initialize(nullptr, 0, "u", 1), 0);
    EXPECT_EQ(UProtocolObject::Initialize("mirolan", 7, nullptr, 0), 0);

    Recorder rec;
    UApplication::SetMessageHandler(&Recorder::Proc, &rec);
    EXPECT_FALSE(UProtocolObject::Open(nullptr, 0));
    EXPECT_FALSE(UProtocolObject::Open("a\0b", 3));
    std::string tooLong(UProtocolObject::kMaxUrlLength + 1, 'a');
    EXPECT_FALSE(UProtocolObject::Open(tooLong.data(), Uint32(tooLong.size())));
    UApplication::ProcessMessages();
    EXPECT_TRUE(rec.ids.empty());
    EXPECT_EQ(StoredCommandLine(), "");
}

TEST_F(ProtocolObjectTest, MalformedPacketsAreRefused)
{
    ASSERT_TRUE(UProtocolObject::Register());
    using platform::local_socket::Bytes;
    std::vector<Bytes> requests = {
        Bytes{},                                   // empty
        Bytes{9},                                  // unknown method
        Bytes{2, 0, 10, 'a'},                      // text longer than the packet
        Bytes{2, 0, 1, 'a', 'b'},                  // bytes after the last text
        Bytes{1, 0, 7, 'm', 'i', 'r', 'o', 'l', 'a', 'n'}, // Initialize without its url
    };
    using platform::local_socket::ExchangeResult;
    std::vector<Bytes> replies;
    // an empty packet reads as the end of the conversation
    EXPECT_EQ(ExchangeResult::NoAnswer,
              platform::local_socket::Exchange(UProtocolObject::GetSocketPath(), requests, replies, 10000));
    loop->Pump(platform::PumpMode::DontWait);
    EXPECT_TRUE(StoredCommandLine().empty());

    requests.erase(requests.begin());
    ASSERT_EQ(ExchangeResult::Answered,
              platform::local_socket::Exchange(UProtocolObject::GetSocketPath(), requests, replies, 10000));
    for (const Bytes& reply : replies)
        EXPECT_EQ(reply, (Bytes{0, 0}));
    loop->Pump(platform::PumpMode::DontWait);
    EXPECT_TRUE(StoredCommandLine().empty());
}

TEST_F(ProtocolObjectTest, AHandOffThatIsRefusedOrUnansweredFails)
{
    // a listener of the same path that refuses the link, and one that never answers
    struct {
        const char* what;
        platform::local_socket::RequestHandler handler;
    } cases[] = {
        {"refuses", [](const Uint8*, std::size_t) { return platform::local_socket::Bytes{0, 0}; }},
        {"answers once only",
         [n = 0](const Uint8*, std::size_t) mutable {
             return ++n == 1 ? platform::local_socket::Bytes{0, 1} : platform::local_socket::Bytes{};
         }},
    };
    for (auto& c : cases) {
        auto other = platform::local_socket::Listener::Open(UProtocolObject::GetSocketPath(), c.handler);
        ASSERT_NE(other, nullptr) << c.what;
        EXPECT_EQ(UProtocolObject::kHandOffFailed, UProtocolObject::HandOff("mirolan://x/", 12)) << c.what;
    }
    loop->Pump(platform::PumpMode::DontWait);
    EXPECT_TRUE(StoredCommandLine().empty());
}

} // namespace

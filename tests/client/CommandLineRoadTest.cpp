// A server named on the command line: a "mirolan" URL or a bookmark file
// with login and password connects and logs in with them.
#include "tests/client/TaskRoadFixture.h"

#include "client/app/CMyBookmarkFile.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"

#include <filesystem>

using namespace taskroad;
using peer::FieldList;

namespace {

class CommandLineRoadTest : public TaskRoadTest {
protected:
    void OpenCommandLine(const std::string& line)
    {
        UApplication::SetCommandLine(line.data(), Uint32(line.size()));
        UApplication::PostMessage(kMsgOpenRequest, nullptr, 0);
    }
    void TearDown() override
    {
        UApplication::ClearCommandLine();
        TaskRoadTest::TearDown();
    }
};

} // namespace

TEST_F(CommandLineRoadTest, UrlWithLoginAndPassword)
{
    script.serverVersion = 190;
    script.noAgreement = true;
    script.users = {{1, 414, 0, "one"}};
    StartServer();
    OpenCommandLine("mirolan://guest:s3cret@127.0.0.1:" + std::to_string(port));

    auto login = Request(107);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->data, FieldList()
                               .Add(105, peer::Complement("guest"))
                               .Add(106, peer::Complement("s3cret"))
                               .Add(160, {0x00, 0xBE})
                               .Encode())
        << peer::Describe(login->fields);
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && usersWin.users.rows.size() == 1; }));
    EXPECT_EQ(Str(app->login), "guest");
    EXPECT_EQ(app->serverAddress.port, port);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(CommandLineRoadTest, UrlWithoutLogin)
{
    script.serverVersion = 149;
    StartServer();
    OpenCommandLine("mirolan://127.0.0.1:" + std::to_string(port) + "/");
    auto login = Request(107);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->data, FieldList().Add(160, {0x00, 0xBE}).Encode()) << peer::Describe(login->fields);
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn(); }));
}

TEST_F(CommandLineRoadTest, BookmarkFileConnectsAndLogsIn)
{
    script.serverVersion = 190;
    script.noAgreement = true;
    StartServer();
    TempFolder temp("mirolan-bm");
    ASSERT_FALSE(temp.path.empty());
    const std::string& folder = temp.path;
    std::string path = folder + "/Peer.mbm";
    {
        StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
        Uint8 address[256], login[33], password[33];
        SetPstr(address, "127.0.0.1:" + std::to_string(port));
        SetPstr(login, "guest");
        SetPstr(password, "pw");
        CMyBookmarkFile::Write(ref.Get(), address, login, password);
    }
    OpenCommandLine(path);

    auto request = Request(107);
    ASSERT_TRUE(request);
    std::vector<peer::Handshake> hs = server.Handshakes();
    ASSERT_EQ(1u, hs.size());
    EXPECT_EQ((peer::Bytes{'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2}), hs[0].raw);
    EXPECT_EQ(0, request->header.isReply);
    EXPECT_EQ(FieldList()
                  .Add(105, peer::Complement("guest"))
                  .Add(106, peer::Complement("pw"))
                  .Add(160, {0x00, 0xBE})
                  .Encode(),
              request->data)
        << peer::Describe(request->fields);
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn(); }));
    EXPECT_EQ("Peer.mbm", Str(app->serverName));
    EXPECT_EQ(port, app->serverAddress.port);
    EXPECT_TRUE(alerts.shown.empty());
}

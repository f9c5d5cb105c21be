// A server named on the command line: a "mirolan" URL with login and
// password connects and logs in with them.
#include "tests/client/TaskRoadFixture.h"

#include "framework/base/UApplication.h"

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
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && usersWin.list.rows.size() == 1; }));
    EXPECT_EQ(Text(app->login), "guest");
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

// The login road end to end against the peer: every request checked byte for
// byte with the peer's own encoder, for servers before the agreement (149),
// with it (150) and with the keep-alive (185).
#include "tests/client/TaskRoadFixture.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyLoginTask.h"

#include <cstring>

using namespace taskroad;
using peer::Bytes;
using peer::FieldList;

namespace {

// Each entry holds id, icon, flags and name. Several tests take the arrival of these two rows as
// the sign that the login road has ended.
const std::vector<peer::UserEntry> kUsers = {{1, 414, 0, "one"}, {2, 128, 2, "two"}};

class LoginRoadTest : public TaskRoadTest {
protected:
    // The types are in order of arrival, so one comparison checks the sequence and also that
    // nothing extra was sent.
    std::vector<std::uint16_t> RequestTypes() const
    {
        std::vector<std::uint16_t> types;
        for (const peer::Transaction& t : server.Requests())
            types.push_back(t.Type());
        return types;
    }
    // True only if every bit of every access byte is set.
    bool AllRights() const
    {
        for (Uint8 b : app->accessBits)
            if (b != 0xFF)
                return false;
        return true;
    }
};

// One login attempt and the complete field list that its request 107 must carry.
struct LoginCase {
    const char* login;
    const char* password;
    FieldList expected;
};

} // namespace

TEST_F(LoginRoadTest, HandshakeAndLoginRequestAreExact)
{
    // Login and password are sent with every bit inverted: "abc" is 61 62 63 in hex and goes out
    // as 9E 9D 9C. An empty one leaves its field out altogether. Field 160 is 0x00BE, which is
    // 190. The literal "s\xE9" is closed before "cret" because "c" is a hex digit and would be
    // read as part of the escape.
    const LoginCase cases[] = {
        {"abc", "", FieldList().Add(105, {0x9E, 0x9D, 0x9C}).Add(160, {0x00, 0xBE})},
        {"", "", FieldList().Add(160, {0x00, 0xBE})},
        {"guest", "s\xE9""cret", FieldList().Add(105, peer::Complement("guest")).Add(106, peer::Complement("s\xE9""cret")).Add(160, {0x00, 0xBE})},
    };
    script.serverVersion = 150;
    script.sendAgreement = false;
    StartServer();
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.login);
        // Forgets the requests and handshakes of the case before, so the count of one handshake
        // and the request found below belong to this connection.
        server.ClearRecord();
        Connect(c.login, c.password);
        auto login = Request(107);
        ASSERT_TRUE(login);
        std::vector<peer::Handshake> hs = server.Handshakes();
        ASSERT_EQ(hs.size(), 1u);
        EXPECT_EQ(hs[0].raw, (Bytes{'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2}));
        EXPECT_EQ(login->header.flags, 0);
        EXPECT_EQ(login->header.isReply, 0);
        EXPECT_EQ(login->data, c.expected.Encode()) << peer::Describe(login->fields);
        ASSERT_TRUE(PumpUntil([this] { return app->serverVersion == 150; }));
        app->ResetSession();
    }
    EXPECT_TRUE(server.Problems().empty());
}

TEST_F(LoginRoadTest, OldServerGetsUserInfoThenUserListAndEveryRight)
{
    script.serverVersion = 149;
    // Below version 150 the name in the reply is not used, so the name given to Connect must
    // survive.
    script.serverName = "Ignored before 150";
    script.users = kUsers;
    SetPstr(app->userName, "tester");
    // 414 is 0x019E, the two bytes expected in field 104 of request 304.
    app->iconID = 414;
    StartServer();
    Connect("guest", "pw", "Given");
    // Filling the user list is the last step of this road, so by now all its requests have been
    // recorded.
    ASSERT_TRUE(PumpUntil([this] { return usersWin.users.rows.size() == 2; }));

    EXPECT_EQ(RequestTypes(), (std::vector<std::uint16_t>{107, 304, 300}));
    auto info = Request(304);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->data, FieldList().AddText(102, "tester").Add(104, {0x01, 0x9E}).Encode());
    EXPECT_TRUE(Request(300)->data == FieldList().Encode());
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(app->serverVersion, 149);
    // An old server sends no rights, so the client grants itself all of them.
    EXPECT_TRUE(AllRights());
    EXPECT_EQ(Str(app->serverName), "Given");
    EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(usersWin.users.rows[1].icon, 128);
    EXPECT_EQ(usersWin.users.rows[1].flags, 2);
    // The user info request 304 leaves no row; only the connection, the login and the list do.
    EXPECT_EQ(tasksWin.list.Texts(), (std::vector<std::string>{"Connecting to Server...", "Logging in...",
                                                                "Transferring list of online users..."}));

    // An agreed task for such a server finishes at once, sends nothing and logs nobody in.
    app->state &= Uint8(~kStateLoggedIn);
    new CMyAgreedTask();
    // Checked without pumping in between: the task must be finished when its constructor returns.
    EXPECT_TRUE(tasksWin.list.history.back().finished);
    PumpFor(50ms);
    EXPECT_TRUE(server.RequestsOfType(121).empty());
    // The flag was cleared by hand above, so a login caused by the agreed task would be visible
    // here.
    EXPECT_FALSE(LoggedIn());
}

TEST_F(LoginRoadTest, ReplyWithoutVersionTakesTheOldRoad)
{
    // The reply now carries no version field. The client's version stays 0, which is below 150 and
    // so leads to the same three requests as 149.
    script.serverVersion.reset();
    StartServer();
    Connect("", "");
    ASSERT_TRUE(Request(300));
    EXPECT_EQ(RequestTypes(), (std::vector<std::uint16_t>{107, 304, 300}));
    EXPECT_EQ(app->serverVersion, 0);
    EXPECT_TRUE(LoggedIn());
}

TEST_F(LoginRoadTest, AgreementServerWaitsForTheAgreement)
{
    script.serverVersion = 150;
    script.serverName = "A server name longer than thirty-one bytes";
    script.sendAgreement = false;
    script.users = kUsers;
    StartServer();
    Connect("guest", "pw");
    ASSERT_TRUE(PumpUntil([this] { return app->serverVersion == 150; }));
    // Gives the client time to send something too early; until the agreement comes, 107 must
    // remain the only request.
    PumpFor(100ms);

    EXPECT_EQ(RequestTypes(), (std::vector<std::uint16_t>{107}));
    EXPECT_FALSE(LoggedIn());
    // The name is cut to its first 31 characters.
    EXPECT_EQ(Str(app->serverName), std::string("A server name longer than thirty-one bytes").substr(0, 31));
    // The size serves as "not found", which the ASSERT_LT below catches. An index is kept instead
    // of a reference, because the history grows later in the test and the same row is looked at
    // again.
    size_t wait = tasksWin.list.history.size();
    for (size_t i = 0; i < tasksWin.list.history.size(); i++)
        if (tasksWin.list.history[i].text == "Loading Agreement...")
            wait = i;
    ASSERT_LT(wait, tasksWin.list.history.size());
    EXPECT_FALSE(tasksWin.list.history[wait].finished);
    // The login reply is the first of two steps, and the agreement will be the second.
    EXPECT_EQ(tasksWin.list.history[wait].done, 1u);
    EXPECT_EQ(tasksWin.list.history[wait].total, 2u);
    // The cast gives null if the row belongs to another kind of task, so the type is checked
    // before the marker is read.
    CMyDummyTask* dummy = dynamic_cast<CMyDummyTask*>(tasksWin.list.history[wait].task);
    ASSERT_TRUE(dummy);
    EXPECT_TRUE(dummy->IsWaitingForAgreement());

    // The agreement finishes the placeholder; agreeing sends 121 and logs in.
    server.SendUnasked(109, FieldList().AddText(101, "Be nice."));
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && usersWin.users.rows.size() == 2; }));
    EXPECT_TRUE(tasksWin.list.history[wait].finished);
    EXPECT_EQ(RequestTypes(), (std::vector<std::uint16_t>{107, 121, 300}));
    EXPECT_TRUE(alerts.HasText("Be nice."));
    EXPECT_FALSE(AllRights()); // from 150 the server sends the rights itself
}

TEST_F(LoginRoadTest, KillingThePlaceholderDisconnects)
{
    script.serverVersion = 150;
    script.sendAgreement = false;
    StartServer();
    Connect("guest", "pw");
    ASSERT_TRUE(PumpUntil([this] { return app->serverVersion == 150; }));

    // A placeholder without the marker is only a row: killing it leaves it and the connection.
    CMyDummyTask* other = new CMyDummyTask("Something else", false);
    tasksWin.selected = other;
    app->DoKillSelectedTask();
    EXPECT_TRUE(app->IsTaskListed(other));
    EXPECT_TRUE(app->IsConnected());
    // The kill left this task alive, so the test has to delete it.
    delete other;

    // Finds the waiting task by its text. Removed rows are skipped, since their task pointers may
    // no longer be valid.
    CMyTask* wait = nullptr;
    for (const auto& r : tasksWin.list.history)
        if (r.text == "Loading Agreement..." && !r.removed)
            wait = r.task;
    ASSERT_TRUE(wait);
    tasksWin.selected = wait;
    app->DoKillSelectedTask();
    tasksWin.selected = nullptr;
    EXPECT_FALSE(app->IsConnected());
    EXPECT_EQ(app->session, nullptr);
    // The peer must see the close as well; the client dropping its own session is not enough.
    EXPECT_TRUE(PumpUntil([this] { return server.IsClosed(0); }));
}

TEST_F(LoginRoadTest, LoginReplyTimeOutResetsTheSession)
{
    script.serverVersion = 190;
    StartServer();
    // The peer takes the login request but never answers it, so only the clock can end the wait.
    server.QueueReply(107, peer::Reply::Ignore());
    Connect("guest", "pw");
    // The request must have arrived before the clock is moved, or the time would not count against
    // the reply.
    ASSERT_TRUE(Request(107));
    // One second short of the limit the session must still stand. The second step reaches the
    // limit exactly, and that is already enough for the time-out.
    Advance(kTransactReplyTimeout - 1000);
    PumpFor(30ms);
    EXPECT_TRUE(app->IsConnected());
    Advance(1000);
    ASSERT_TRUE(PumpUntil([this] { return alerts.HasResource(kAlertNetworkError); }));
    EXPECT_EQ(app->session, nullptr);
    EXPECT_FALSE(app->IsConnected());
    EXPECT_TRUE(PumpUntil([this] { return server.IsClosed(0); }));
}

TEST_F(LoginRoadTest, NoAgreementSendsAgreedAtOnceWithTheUsersOptions)
{
    struct Case {
        Uint8 opt;
        const char* response;
        FieldList expected;
    };
    // Field 113 collects the options as bits: refusing private chat alone gives 2, and all three
    // options give 7. The response text goes into field 215 only when the automatic response is
    // on, so "not sent" stays out. Icon 128 is 0x0080.
    const Case cases[] = {
        {0, "", FieldList().AddText(102, "me").Add(104, {0x00, 0x80}).Add(113, {0, 0})},
        {kOptRefusePrivateMessages | kOptRefusePrivateChat | kOptAutomaticResponse, "away",
         FieldList().AddText(102, "me").Add(104, {0x00, 0x80}).Add(113, {0, 7}).AddText(215, "away")},
        {kOptRefusePrivateChat, "not sent", FieldList().AddText(102, "me").Add(104, {0x00, 0x80}).Add(113, {0, 2})},
    };
    script.serverVersion = 150;
    // With the agreement declined by the server there is nothing to accept, so request 121 must
    // follow the login reply without any action of the user.
    script.noAgreement = true;
    script.agreement.reset();
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        // Without this, the 121 and 300 of the case before would satisfy the waits below.
        server.ClearRecord();
        SetPstr(app->userName, "me");
        app->iconID = 128;
        app->options.opt = c.opt;
        SetPstr(app->options.autoResponse, c.response);
        Connect("guest", "pw");
        auto agreed = Request(121);
        ASSERT_TRUE(agreed);
        EXPECT_EQ(agreed->data, c.expected.Encode()) << peer::Describe(agreed->fields);
        // The session is reset only after the login is complete, so the next case does not start
        // in the middle of this one.
        ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && HasRequest(300); }));
        EXPECT_FALSE(alerts.HasText("Welcome"));
        app->ResetSession();
    }
}

TEST_F(LoginRoadTest, AgreementBeforeTheLoginReplyWaitsForIt)
{
    script.serverVersion = 185;
    // The notice reaches the client before it knows the server's version. It must be kept until
    // the reply to 107 is in, and must then lead to a single 121.
    script.agreementBeforeReply = true;
    script.noAgreement = true;
    script.users = kUsers;
    StartServer();
    Connect("guest", "pw");
    ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && usersWin.users.rows.size() == 2; }));
    EXPECT_EQ(RequestTypes(), (std::vector<std::uint16_t>{107, 121, 300}));
    // Passes also when no such row was ever made; what is ruled out is a placeholder left
    // unfinished.
    for (const auto& r : tasksWin.list.history) {
        if (r.text == "Loading Agreement...") {
            EXPECT_TRUE(r.finished);
        }
    }
}

TEST_F(LoginRoadTest, AccessRightsFromTheServer)
{
    script.serverVersion = 185;
    script.noAgreement = true;
    // Rights are numbered from the highest bit of the first byte. 0x80 in byte 0 is right 0, 0x40
    // in byte 1 is 8 + 1 = 9, and 0x01 in byte 7 is 56 + 7 = 63.
    script.access = std::array<std::uint8_t, 8>{0x80, 0x40, 0, 0, 0, 0, 0, 0x01};
    LogIn();
    ASSERT_TRUE(PumpUntil([this] { return app->accessBits[0] == 0x80; }));
    EXPECT_EQ(std::memcmp(app->accessBits, script.access->data(), 8), 0);
    EXPECT_TRUE(app->HasAccess(0));
    EXPECT_TRUE(app->HasAccess(9));
    EXPECT_TRUE(app->HasAccess(63));
    EXPECT_FALSE(app->HasAccess(1));

    // A later notice replaces the rights instead of adding to them, so right 0 is lost.
    peer::SendAccess(server, {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(PumpUntil([this] { return app->accessBits[0] == 0; }));
    EXPECT_FALSE(app->HasAccess(0));
}

// Pairs a server version with the request type that must keep its connection alive.
struct KeepAliveCase {
    std::uint16_t version;
    std::uint16_t expected; // 500 from 185, else the silent user list
};

// Reuses the login fixture and takes the parameter from WithParamInterface, since the fixture
// already brings the test base class.
class KeepAliveTest : public LoginRoadTest, public ::testing::WithParamInterface<KeepAliveCase> {};

TEST_P(KeepAliveTest, AfterThreeMinutesOfSilence)
{
    const KeepAliveCase c = GetParam();
    script.serverVersion = c.version;
    script.noAgreement = true;
    script.users = kUsers;
    LogIn();
    PumpFor(20ms);
    // The login itself has already sent a 300, so the checks compare with this count and not with
    // zero.
    size_t before = server.RequestsOfType(c.expected).size();
    size_t rows = tasksWin.list.history.size();
    int lists = usersWin.users.setUsers;

    // One second before the period ends nothing may be sent; the next second must bring exactly
    // one request.
    Advance(kKeepAlivePeriod - 1000);
    PumpFor(50ms);
    EXPECT_EQ(server.RequestsOfType(c.expected).size(), before);
    Advance(1000);
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(c.expected).size() == before + 1; }));
    EXPECT_TRUE(server.RequestsOfType(c.expected).back().data == FieldList().Encode());
    // The silent list request still refreshes the users: the list is set once more, although no
    // task row appears.
    if (c.expected == 300) {
        ASSERT_TRUE(PumpUntil([&] { return usersWin.users.setUsers == lists + 1; }));
        EXPECT_EQ(usersWin.users.Names(), (std::vector<std::string>{"one", "two"}));
    }
    PumpFor(30ms);
    EXPECT_EQ(tasksWin.list.history.size(), rows); // neither has a row
    EXPECT_TRUE(alerts.shown.empty());

    // Traffic restarts the wait: a chat line at 170 s puts the next one 180 s after it.
    Advance(kKeepAlivePeriod - 10000);
    server.SendUnasked(106, FieldList().AddText(101, "\r x: hi"));
    // The chat line must have been handled before the clock moves on, or the wait would not have
    // been restarted yet.
    ASSERT_TRUE(PumpUntil([this] { return chatWin.text.Text().find("hi") != std::string::npos; }));
    Advance(10000);
    PumpFor(50ms);
    // 180 s have passed since the last keep-alive but only 10 s since the chat line, so the count
    // must not have grown.
    EXPECT_EQ(server.RequestsOfType(c.expected).size(), before + 1);
}

// 184 and 185 are the two sides of the switch from the user list to request 500.
INSTANTIATE_TEST_SUITE_P(Versions, KeepAliveTest,
                         ::testing::Values(KeepAliveCase{185, 500}, KeepAliveCase{190, 500},
                                           KeepAliveCase{149, 300}, KeepAliveCase{184, 300}));

TEST_F(LoginRoadTest, KeepAliveIgnoresAnErrorReply)
{
    script.serverVersion = 190;
    script.noAgreement = true;
    LogIn();
    server.OnRequest(500, peer::Reply::Error(3, "No such thing"));
    Advance(kKeepAlivePeriod);
    ASSERT_TRUE(Request(500));
    // Gives the error reply time to arrive; it must neither raise an alert nor end the login.
    PumpFor(100ms);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(LoggedIn());
}

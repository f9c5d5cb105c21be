// The standalone peer's demo as a client meets it: a login left out is the
// guest's, a changed name or icon reaches every connection and the chat
// echo, and a posted article carries the time it was posted.
#include "tests/peer/DemoAccounts.h"
#include "tests/peer/DemoScript.h"
#include "tests/peer/DemoUsers.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/NewsStore.h"
#include "tests/peer/RawClient.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using namespace peer;

namespace {

// One transaction as read from the wire, its fields already decoded.
struct Got {
    TransactHeader head;
    FieldList fields;
};

// A connection that has said hello, sending requests and reading what comes.
struct Client {
    RawClient raw;
    std::uint32_t nextID = 1;

    // Does the whole handshake, so a constructed Client can send at once. EXPECT is used because
    // gtest's ASSERT macros need a function returning void, which a constructor is not; Send has
    // the same limit.
    explicit Client(std::uint16_t port) : raw(port)
    {
        Bytes hello = ToBytes("TRTPMIRO");
        PutU16(hello, 1);
        PutU16(hello, 2);
        EXPECT_TRUE(raw.Send(hello));
        EXPECT_TRUE(raw.Read(8));
    }
    // Returns the id so that the caller can wait for the matching reply. Ids start at 1, which
    // leaves 0 free to mean "no reply wanted" in NextOfType.
    std::uint32_t Send(std::uint16_t type, const FieldList& fields)
    {
        const Bytes data = fields.Encode();
        TransactHeader h;
        h.type = type;
        h.id = nextID++;
        h.totalSize = h.dataSize = std::uint32_t(data.size());
        Bytes wire = h.Encode();
        PutBytes(wire, data);
        EXPECT_TRUE(raw.Send(wire));
        return h.id;
    }
    // Reads one transaction: a header of fixed size, then as many bytes as it announces. A failed
    // read or fields that do not decode give nullopt.
    std::optional<Got> Next()
    {
        auto head = raw.Read(TransactHeader::kSize);
        if (!head)
            return std::nullopt;
        Got g{TransactHeader::Decode(head->data()), {}};
        auto data = raw.Read(g.head.dataSize);
        if (!data)
            return std::nullopt;
        auto fields = FieldList::Decode(*data);
        if (!fields)
            return std::nullopt;
        g.fields = *fields;
        return g;
    }
    // The next message of the type (or the reply to the id), skipping others.
    std::optional<Got> NextOfType(std::uint16_t type, std::uint32_t replyTo = 0)
    {
        // Skipped messages are gone for later calls, so a test has to ask in the order of arrival.
        // The limit of 20 keeps a chatty server from holding the loop forever.
        for (int i = 0; i < 20; ++i) {
            auto g = Next();
            if (!g)
                return std::nullopt;
            // A nonzero replyTo decides alone and the type is not looked at, hence calls such as
            // NextOfType(0, id). Without it replies are passed over, even those of the same type.
            if (replyTo ? g->head.isReply && g->head.id == replyTo : !g->head.isReply && g->head.type == type)
                return g;
        }
        return std::nullopt;
    }
};

// Gives each test its own server with the script, the people and the news on it.
struct DemoServerTest : ::testing::Test {
    MirolanServer server;
    DemoUsers users;
    std::unique_ptr<NewsStore> news = NewsStore::Demo();
    std::uint16_t port = 0;

    void SetUp() override
    {
        // The script goes first: users.Install wraps the handlers it finds for 107 and 121 and
        // takes 105 over, so the other order would lose the renaming in the chat echo.
        InstallDemoScript(server);
        users.Install(server);
        news->Install(server);
        port = server.Start();
    }
    // The user list handler points into users, which is destroyed before server, so the server has
    // to stop while both still exist.
    void TearDown() override { server.Stop(); }
};

TEST_F(DemoServerTest, ALoginLeftOutIsTheGuests)
{
    // Kept as a local copy because guest below refers into it. The account is picked by position,
    // so the login is checked before its rights are relied on.
    const Account guestAccount = DemoAccounts()[1];
    ASSERT_EQ(guestAccount.login, "guest");
    const auto& guest = guestAccount.access;
    struct {
        const char* what;
        FieldList login;
        Bytes rights;
    } cases[] = {
        {"no login field", FieldList().AddInteger(160, 190), Bytes(guest.begin(), guest.end())},
        {"the guest by name", FieldList().Add(105, Complement("guest")).AddInteger(160, 190),
         Bytes(guest.begin(), guest.end())},
        // the news rights the demo gives a login it does not know
        {"an unknown login", FieldList().Add(105, Complement("nobody")).AddInteger(160, 190),
         Bytes{0, 0, 0x0C, 0, 0x7C, 0, 0, 0}},
    };
    for (auto& c : cases) {
        Client client(port);
        const std::uint32_t id = client.Send(107, c.login);
        ASSERT_TRUE(client.NextOfType(0, id)) << c.what;
        // For the unknown login the agreement arrives before the rights; NextOfType steps over it,
        // so the same code serves all three cases.
        auto access = client.NextOfType(354);
        ASSERT_TRUE(access) << c.what;
        EXPECT_EQ(access->fields.Data(110), c.rights) << c.what;
    }
}

// A new name or icon (304) is told to every connection as the row's change
// (301); the sender's chat lines come back under the name it has now.
TEST_F(DemoServerTest, ANewNameReachesEveryoneAndTheChatEcho)
{
    Client a(port), b(port);
    // A change is sent only to established connections, so both must be ready before the rename or
    // b might never hear of it.
    ASSERT_TRUE(server.WaitForEstablished(0));
    ASSERT_TRUE(server.WaitForEstablished(1));
    // No login was sent, so this request is the first to give the connection an entry of its own.
    a.Send(121, FieldList().AddText(102, "Ann").AddInteger(104, 128));
    a.Send(105, FieldList().AddText(101, "hello"));
    auto line = a.NextOfType(106);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fields.Text(101), "\r Ann:  hello");

    a.Send(304, FieldList().AddText(102, "Annie").AddInteger(104, 190));
    // b has sent nothing since its handshake and still hears the change. The id is 1 because every
    // client's own entry starts from the same base user.
    for (Client* c : {&a, &b}) {
        auto changed = c->NextOfType(301);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->fields.Text(102), "Annie");
        EXPECT_EQ(changed->fields.Integer(104), 190u);
        EXPECT_EQ(changed->fields.Integer(103), 1u);
    }
    a.Send(105, FieldList().AddText(101, "again"));
    line = a.NextOfType(106);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fields.Text(101), "\r Annie:  again");
    // The list the renamed client reads shows it so too.
    const std::uint32_t id = a.Send(300, FieldList());
    auto list = a.NextOfType(0, id);
    ASSERT_TRUE(list);
    // OnlineFor puts the asking client first, and that row must carry the new icon 190 as well as
    // the name.
    EXPECT_EQ(list->fields.Data(300), EncodeUserEntry({1, 190, 0, "Annie"}));
}

TEST_F(DemoServerTest, APostedArticleIsDatedWhenPosted)
{
    Client client(port);
    // Taken before the post is sent, and after once its reply is in, so the server's own stamp has
    // to fall between the two.
    const std::time_t before = std::time(nullptr);
    const Bytes path = PathList({"Community", "Chatter"});
    const std::uint32_t post = client.Send(410, FieldList().Add(325, path).AddInteger(326, 0).AddText(328, "Now")
                                                    .AddText(333, "Posted now.").AddInteger(334, 0));
    ASSERT_TRUE(client.NextOfType(0, post));
    const std::time_t after = std::time(nullptr);
    const std::uint32_t get = client.Send(400, FieldList().Add(325, path).AddInteger(326, 1000).AddText(327,
                                                                                                      "text/plain"));
    auto article = client.NextOfType(0, get);
    ASSERT_TRUE(article);
    // Shows that the article fetched is the one just posted, not one of the demo's own.
    ASSERT_EQ(article->fields.Text(328), "Now");
    const Bytes date = article->fields.Data(330);
    ASSERT_EQ(date.size(), 8u);
    // Gives the local year and the seconds since that year began: 2 January, 01:00:05 has tm_yday
    // 1 and yields 86400 + 3600 + 5 = 90005.
    auto stamp = [](std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        return std::pair<int, std::uint32_t>(local.tm_year + 1900, std::uint32_t(local.tm_yday * 86400 +
                                                                               local.tm_hour * 3600 +
                                                                               local.tm_min * 60 + local.tm_sec));
    };
    // The year is read at offset 0 and the seconds at offset 4; the two bytes between are not
    // checked. Pairs compare by year first, so the order holds even if the year turns during the
    // test.
    const auto got = std::pair<int, std::uint32_t>(GetU16(date.data()), GetU32(date.data() + 4));
    EXPECT_LE(stamp(before), got);
    EXPECT_LE(got, stamp(after));
}

} // namespace

// The login script against a raw socket client: what a client sees on the
// login road, byte by byte.
#include "tests/peer/LoginScript.h"
#include "tests/peer/RawClient.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

namespace {

// One message as read from the wire: its header and its decoded fields.
struct Part {
    TransactHeader header;
    FieldList fields;
};

// Holds a server and a client that has finished the handshake once Start has run. The tests then
// send requests by number and read what comes back in wire order.
class LoginScriptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        client.Close();
        server.Stop();
    }
    // A failed ASSERT in here leaves this function but not the test that called it.
    void Start(const LoginScript& script)
    {
        // The handlers go in before the server starts, so the first request already finds them.
        InstallLoginScript(server, script);
        std::uint16_t port = server.Start();
        ASSERT_TRUE(client.Connect(port));
        // The client's hello is 12 bytes, the eight letters and two 16-bit numbers; the answer is
        // 8 bytes and must be consumed, or ReadPart would take it for a header.
        Bytes hello = ToBytes("TRTPMIRO");
        PutU16(hello, 1);
        PutU16(hello, 2);
        ASSERT_TRUE(client.Send(hello));
        ASSERT_TRUE(client.Read(8));
        // Waits until the server also counts the connection as established, so that a test can
        // push notices to it.
        ASSERT_TRUE(server.WaitForEstablished(0));
    }
    void SendRequest(std::uint16_t type, std::uint32_t id, const FieldList& fields = {})
    {
        Bytes data = fields.Encode();
        TransactHeader h;
        h.type = type;
        h.id = id;
        // Equal sizes mark the data as complete in this one part.
        h.totalSize = h.dataSize = std::uint32_t(data.size());
        Bytes b = h.Encode();
        PutBytes(b, data);
        ASSERT_TRUE(client.Send(b));
    }
    // Reads the header first to learn how many data bytes follow. nullopt means a read failed or
    // the fields did not decode; bytes already read are not put back.
    std::optional<Part> ReadPart()
    {
        auto head = client.Read(TransactHeader::kSize);
        if (!head)
            return std::nullopt;
        Part p{TransactHeader::Decode(head->data()), {}};
        auto data = client.Read(p.header.dataSize);
        if (!data)
            return std::nullopt;
        auto fields = FieldList::Decode(*data);
        if (!fields)
            return std::nullopt;
        p.fields = *fields;
        return p;
    }

    MirolanServer server;
    RawClient client;
};

} // namespace

TEST(UserEntryTest, EncodesAndDecodes)
{
    UserEntry u{7, -3, 2, "guest"};
    Bytes b = EncodeUserEntry(u);
    // -3 appears as FF FD, and the length 5 stands right before the name.
    EXPECT_EQ(b, (Bytes{0, 7, 0xFF, 0xFD, 0, 2, 0, 5, 'g', 'u', 'e', 's', 't'}));
    EXPECT_EQ(DecodeUserEntry(b), u);
    // Now 12 bytes remain while the length still asks for 13.
    b.pop_back();
    EXPECT_FALSE(DecodeUserEntry(b));
    // Shorter than the fixed 8 bytes, so it is refused before the length is looked at.
    EXPECT_FALSE(DecodeUserEntry(Bytes{0, 1, 0, 2}));
}

TEST_F(LoginScriptTest, AgreementServerAnswersLoginThenAgreementThenAccess)
{
    LoginScript script;
    // 150 is the lowest version that gets an agreement.
    script.serverVersion = 150;
    script.serverName = "Peer";
    // The script's default text stays set, so the agreement carries both field 101 and field 154.
    script.noAgreement = true;
    script.access = std::array<std::uint8_t, 8>{0x80, 0, 0, 0, 0, 0, 0, 1};
    Start(script);

    // This single request brings three messages, and the reads below fix their order.
    SendRequest(107, 1);
    auto reply = ReadPart();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.isReply, 1);
    EXPECT_EQ(reply->header.id, 1u);
    EXPECT_EQ(reply->fields.Integer(160), 150u);
    EXPECT_EQ(reply->fields.Text(162), "Peer");

    auto agreement = ReadPart();
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->header.type, 109);
    EXPECT_EQ(agreement->header.isReply, 0);
    EXPECT_EQ(agreement->fields.Text(101), "Welcome to the test server.");
    EXPECT_EQ(agreement->fields.Integer(154), 1u);

    auto access = ReadPart();
    ASSERT_TRUE(access);
    EXPECT_EQ(access->header.type, 354);
    EXPECT_EQ(access->fields.Data(110), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(LoginScriptTest, OldServerSendsNoAgreementAndListsUsers)
{
    LoginScript script;
    // One below the version from which the agreement is sent.
    script.serverVersion = 149;
    script.users = {{1, 414, 0, "one"}, {2, 128, 3, "two"}};
    Start(script);

    SendRequest(107, 1);
    // Both requests go out before anything is read, so an unwanted agreement would sit between the
    // two replies and fail the id check below.
    SendRequest(300, 2);
    auto login = ReadPart();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->fields.Integer(160), 149u);
    auto list = ReadPart(); // no agreement came in between
    ASSERT_TRUE(list);
    EXPECT_EQ(list->header.id, 2u);
    auto entries = list->fields.FindAll(300);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(DecodeUserEntry(entries[1]->data), (UserEntry{2, 128, 3, "two"}));

    // Sent after the list has been read, so the next two parts can be matched to these calls in
    // order.
    SendUserChanged(server, {3, 414, 0, "three"});
    SendUserLeft(server, 1);
    auto changed = ReadPart();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->header.type, 301);
    EXPECT_EQ(changed->fields.Integer(103), 3u);
    EXPECT_EQ(changed->fields.Text(102), "three");
    auto left = ReadPart();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->header.type, 302);
    EXPECT_EQ(left->fields.Integer(103), 1u);
}

TEST_F(LoginScriptTest, RefusalsCarryTheirCodeAndText)
{
    LoginScript script;
    script.loginError = 1;
    script.loginErrorText = "Incorrect login.";
    // agreedErrorText stays empty, which is why the second refusal must come without field 100.
    script.agreedError = 2;
    Start(script);

    SendRequest(107, 1);
    auto login = ReadPart();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->header.error, 1u);
    EXPECT_EQ(login->fields.Text(100), "Incorrect login.");
    // The refusal leaves out the version, although the script has one by default.
    EXPECT_FALSE(login->fields.Has(160));

    // Still answered after the refused login, because the script does not track whether the client
    // got in.
    SendRequest(121, 2);
    auto agreed = ReadPart();
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->header.error, 2u);
    EXPECT_FALSE(agreed->fields.Has(100));
}

TEST_F(LoginScriptTest, AgreementCanComeBeforeTheReply)
{
    LoginScript script;
    script.serverVersion = 185;
    script.agreementBeforeReply = true;
    // Without a text the agreement is still sent, just without field 101.
    script.agreement.reset();
    Start(script);

    SendRequest(107, 1);
    // The agreement has to be the first thing read, with the reply to the login right behind it.
    auto first = ReadPart();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->header.type, 109);
    EXPECT_FALSE(first->fields.Has(101));
    auto second = ReadPart();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->header.isReply, 1);
    EXPECT_EQ(second->fields.Integer(160), 185u);
}

// The standalone peer's script: a login is answered and the agreement follows.
#include "tests/peer/DemoScript.h"
#include "tests/peer/RawClient.h"

#include <gtest/gtest.h>

using namespace peer;

// Speaks the protocol by hand over a raw connection, so the bytes of the login and the order of
// the answers are both checked.
TEST(DemoScript, LoginIsAnsweredAndTheAgreementFollows)
{
    MirolanServer server;
    InstallDemoScript(server);
    RawClient c(server.Start());
    Bytes hello = ToBytes("TRTPMIRO");
    PutU16(hello, 1);
    PutU16(hello, 2);
    ASSERT_TRUE(c.Send(hello));
    // The handshake answer must be taken off the stream first, or its 8 bytes would be read as the
    // start of a transaction header.
    ASSERT_TRUE(c.Read(8));
    Bytes login = FieldList().Add(105, Complement("guest")).AddInteger(160, 190).Encode();
    TransactHeader h;
    h.type = 107;
    h.id = 1;
    // Equal sizes say that the whole transaction travels in this one part.
    h.totalSize = h.dataSize = std::uint32_t(login.size());
    Bytes wire = h.Encode();
    PutBytes(wire, login);
    ASSERT_TRUE(c.Send(wire));

    std::vector<std::pair<TransactHeader, FieldList>> got;
    for (int i = 0; i < 3; ++i) {
        auto head = c.Read(TransactHeader::kSize);
        ASSERT_TRUE(head);
        TransactHeader r = TransactHeader::Decode(head->data());
        auto data = c.Read(r.dataSize);
        ASSERT_TRUE(data);
        auto fields = FieldList::Decode(*data);
        ASSERT_TRUE(fields);
        got.emplace_back(r, *fields);
    }
    EXPECT_EQ(got[0].first.isReply, 1);
    EXPECT_EQ(got[0].first.id, 1u);
    EXPECT_EQ(got[0].second.Integer(160), 190u);
    EXPECT_EQ(got[0].second.Text(162), "Mirolan Peer");
    // The guest's own rights, then the agreement.
    EXPECT_EQ(got[1].first.type, 354);
    // These come from the guest's account. A login without an account gets its rights after the
    // agreement instead, so got[1] would then be type 109.
    EXPECT_EQ(got[1].second.Data(110), (Bytes{0x60, 0x70, 0x0C, 0x20, 0x03, 0x80, 0, 0}));
    EXPECT_EQ(got[2].first.isReply, 0);
    EXPECT_EQ(got[2].first.type, 109);
    EXPECT_FALSE(got[2].second.Text(101).empty());
    // The server's record holds the login as it was sent, still complemented.
    EXPECT_EQ(server.WaitForRequest(107)->fields.Data(105), Complement("guest"));
    server.Stop();
}

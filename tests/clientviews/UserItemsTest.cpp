// The rows of a user list as read from fields 300.
#include "FieldFixtures.h"

#include "client/views/SMyUserListItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(const SMyUserListEntry& e) { return std::string(reinterpret_cast<const char*>(e.name), e.nameLength); }

TEST(UserEntries, ReadOnlyAsFarAsTheFieldReaches)
{
    const peer::Bytes plain = UserEntry(7, 128, 0x0003, "Ann");
    struct Case {
        const char* what;
        peer::Bytes field;
        bool read;
        std::string name;
    } cases[] = {
        {"a whole entry", plain, true, "Ann"},
        {"a name of 200", UserEntry(1, 0, 0, std::string(200, 'u')), true, std::string(63, 'u')},
        {"length 40, 5 bytes sent", WithClaimedLength(UserEntry(1, 0, 0, "hello"), 6, 40), true, "hello"},
        {"the header alone", peer::Bytes(plain.begin(), plain.begin() + 8), true, ""},
        {"7 bytes", peer::Bytes(plain.begin(), plain.begin() + 7), false, ""},
        {"empty", {}, false, ""},
    };
    for (const Case& c : cases) {
        Reply reply(peer::FieldList().Add(300, c.field).Add(200, c.field));
        SMyUserListEntry e;
        EXPECT_EQ(MyUserItems::ReadEntry(reply, 1, e), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(Name(e), c.name) << c.what;
        }
        EXPECT_FALSE(MyUserItems::ReadEntry(reply, 2, e)) << c.what << ": not a field 300";
    }
    Reply reply(peer::FieldList().Add(300, plain));
    SMyUserListEntry e;
    ASSERT_TRUE(MyUserItems::ReadEntry(reply, 1, e));
    EXPECT_EQ(e.userID, 7);
    EXPECT_EQ(e.iconID, 128);
    EXPECT_EQ(e.flags, 0x0003);
}

TEST(UserRows, IconZeroIsTheDefaultIconAndNamesStopAt63)
{
    EXPECT_EQ(MyUserItems::IconID(0), 414);
    EXPECT_EQ(MyUserItems::IconID(131), 131);
    EXPECT_EQ(MyUserItems::IconID(-1), -1);
    const std::string name(70, 'x');
    SMyUserListItem* item = MyUserItems::New(3, 2, reinterpret_cast<const Uint8*>(name.data()), 70, nullptr);
    EXPECT_EQ(item->nameLength, 63);
    EXPECT_EQ(item->Name()[62], 'x');
    EXPECT_EQ(item->flags, 2);
    MyUserItems::Dispose(item);
}

} // namespace

/*
 * Checks a list of key:value lines, both its rules for adding and its storage as a block inside a
 * file. Entries copies the list into strings, so content and order are compared at once. OpenWith
 * writes handmade bytes for Read to load from a given offset. A block starts with a two-byte
 * version and a four-byte count, high byte first, and the records follow.
 */
#include "client/app/CHttpIDList.h"

#include "ClientDataFixture.h"

namespace {

std::vector<std::string> Entries(const CHttpIDList& list)
{
    std::vector<std::string> out;
    void* item;
    for (Uint32 i = 0; list.GetList().GetNext(i, item);)
        out.push_back(Str(static_cast<CPstr>(item)));
    return out;
}

} // namespace

class HttpIDListTest : public ClientDataTest {
protected:
    // The ref is returned still open. Calls share the one file named block, so finish with one
    // block before asking for the next.
    SFileRef* OpenWith(const std::string& bytes)
    {
        WriteFile(Path("block"), bytes);
        SFileRef* ref = RefTo(Path("block"));
        UFileSys::OpenExisting(ref, kPerm_ReadWrite);
        return ref;
    }
};

TEST_F(HttpIDListTest, KeysReplaceIgnoringCaseAndAColonAloneRemoves)
{
    CHttpIDList list;
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_FALSE(list.Add(P("")));
    EXPECT_FALSE(list.Add(P("no colon")));
    EXPECT_TRUE(list.Add(P("MR-A:1")));
    EXPECT_TRUE(list.Add(P("MR-B:2")));
    EXPECT_TRUE(list.Add(P("mr-a:3")));
    // A replacement goes to the end instead of keeping its place, and brings its own spelling of
    // the key.
    EXPECT_EQ((std::vector<std::string>{"MR-B:2", "mr-a:3"}), Entries(list));
    EXPECT_TRUE(list.Add(P("MR-B:")));
    EXPECT_EQ((std::vector<std::string>{"mr-a:3"}), Entries(list));

    for (int i = 0; i < 260; i++)
        list.Add(P("K" + std::to_string(i) + ":v"));
    // mr-a:3 and 260 new keys make 261, so the oldest 11 go: mr-a and K0 to K9.
    EXPECT_EQ(250u, list.GetList().GetCount());
    EXPECT_EQ("K10:v", Entries(list).front());
}

TEST_F(HttpIDListTest, AddLinesTakesCrLfEndedLinesCutAt255)
{
    CHttpIDList list;
    std::string text = "A:1\r\n" + std::string("B:") + std::string(298, 'x') + "\r\nC:3\r\ntrailing:4";
    list.AddLines(text.data(), Uint32(text.size()));
    auto e = Entries(list);
    // The B line has 300 characters, and what is cut off does not become an entry. The last text
    // has no CR LF and is not taken.
    ASSERT_EQ(3u, e.size());
    EXPECT_EQ(255u, e[1].size());
    EXPECT_EQ("C:3", e[2]);
}

TEST_F(HttpIDListTest, BlockRoundTripAndShortBlocks)
{
    CHttpIDList list;
    list.Add(P("MR-A:1"));
    list.Add(P("MR-B:" + std::string(250, 'b')));
    StFileRef ref(OpenWith("prefix"));
    ASSERT_TRUE(list.Write(ref.Get(), 6));
    UFileSys::Close(ref.Get());
    std::string s = ReadFile(Path("block"));
    EXPECT_EQ(std::string("prefix\0\2\0\0\0\2\6MR-A:1\xFFMR-B:", 22), s.substr(0, 22));
    // Prefix, then version and count, then each entry with its length byte: 1 + 6 and 1 + 255.
    EXPECT_EQ(6u + 6 + 7 + 256, s.size());

    UFileSys::OpenExisting(ref.Get(), kPerm_Read);
    CHttpIDList back;
    EXPECT_TRUE(back.Read(ref.Get(), 6));
    EXPECT_EQ(Entries(list), Entries(back));
    UFileSys::Close(ref.Get());

    // count 3 with two whole entries loads two
    std::string three = std::string("\0\2\0\0\0\3\3A:1\3B:2\5C:", 18);
    // The third entry claims 5 characters but 3 bytes are left. Read returns false yet keeps the
    // entries before it.
    StFileRef r3(OpenWith(three));
    CHttpIDList partial;
    EXPECT_FALSE(partial.Read(r3.Get(), 0));
    EXPECT_EQ((std::vector<std::string>{"A:1", "B:2"}), Entries(partial));

    for (std::string bad : {std::string("\0\2\0\0", 4), std::string("\0\3\0\0\0\1\1x", 8), std::string("\0\2\0\0\0\0", 6)}) {
        StFileRef r(OpenWith(bad));
        CHttpIDList l;
        EXPECT_FALSE(l.Read(r.Get(), 0));
        EXPECT_EQ(0u, l.GetList().GetCount());
    }
    EXPECT_FALSE(partial.Read(nullptr, 0));
}

TEST_F(HttpIDListTest, VersionOneRecordsAreReadThroughTheirLines)
{
    std::string text = "MR-X:1\r\nMR-Y:2\r\n";
    // Version 1 keeps its lines as one text behind a four-byte length. These 16 bytes fit the
    // lowest length byte, so the other three are 0.
    std::string v1 = std::string("\0\1\0\0\0\1\0\0\0", 9) + char(text.size()) + text + std::string("\2ab\0", 4);
    StFileRef r(OpenWith(v1));
    CHttpIDList l;
    EXPECT_TRUE(l.Read(r.Get(), 0));
    EXPECT_EQ((std::vector<std::string>{"MR-X:1", "MR-Y:2"}), Entries(l));

    // a text length beyond the file is a short read, not an allocation
    std::string huge = std::string("\0\1\0\0\0\1\x7F\xFF\xFF\xFF", 10);
    StFileRef r2(OpenWith(huge));
    CHttpIDList l2;
    EXPECT_FALSE(l2.Read(r2.Get(), 0));
}

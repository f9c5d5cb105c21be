/*
 * Builds encoded build data in memory, alters or shortens it, and checks what CMyBuildData makes
 * of it. Make goes through Encode, and the tests then rely on fixed offsets: a 216-byte head, a
 * four-byte count, then 128 bytes per tracker. The bytes usually go to disk for Read to load,
 * while two direct Decode calls check the error codes.
 */
#include "client/app/CMyBuildData.h"

#include "ClientDataFixture.h"
#include "framework/base/UPString.h"
#include "tests/support/PStringBytes.h"

#include <vector>

namespace {

// entries is how many blocks are encoded, count is what the file claims, so Make(2, 300) gives a
// file that contradicts itself.
std::string Make(Uint32 entries, Uint32 count, Uint8 autoConnect = 1)
{
    CPtrList trackers;
    for (Uint32 i = 0; i < entries; i++)
        trackers.AddItem(CMyBuildData::NewTrackerBlock(P("T" + std::to_string(i)), P("t" + std::to_string(i) + ".example")));
    // Encode gets a bare pointer and no capacity, so the buffer takes kMaxFileSize and size tells
    // how much was used.
    std::vector<Uint8> out(CMyBuildData::kMaxFileSize);
    Uint32 size;
    CMyBuildData::Encode(7, autoConnect, 0xA1B2C3D4, P("Gold"), P("Home"), P("home.example:5500"), trackers, out.data(), size);
    void* item;
    // GetNext moves i on itself. The blocks must outlive Encode, which reads them through the
    // list.
    for (Uint32 i = 0; trackers.GetNext(i, item);)
        UMemory::Dispose(item);
    std::string s(reinterpret_cast<char*>(out.data()), size);
    // The count is stored high byte first: 300 becomes 0, 0, 1, 44.
    s[216] = char(count >> 24);
    s[217] = char(count >> 16);
    s[218] = char(count >> 8);
    s[219] = char(count);
    return s;
}

} // namespace

class BuildDataTest : public ClientDataTest {};

TEST_F(BuildDataTest, RoundTripKeepsEntriesInFileOrder)
{
    std::string s = Make(3, 3);
    EXPECT_EQ(216u + 4 + 3 * 128, s.size());
    EXPECT_EQ("mrag", s.substr(0, 4));
    EXPECT_EQ(PStringBytes("Gold"_pstr), s.substr(24, 5));
    EXPECT_EQ(PStringBytes("T1"_pstr), s.substr(220 + 128, 3));
    EXPECT_EQ(PStringBytes("t1.example"_pstr), s.substr(220 + 128 + 64, 11));
    WriteData("Build Data", s);

    CMyBuildData data;
    EXPECT_TRUE(data.Read());
    EXPECT_TRUE(data.WasRead());
    EXPECT_TRUE(data.ShouldAutoConnect());
    EXPECT_EQ(7, data.GetFlag());
    EXPECT_EQ(0xA1B2C3D4u, data.GetValue());
    EXPECT_EQ("Gold", Str(data.GetBuildName()));
    EXPECT_EQ("Home", Str(data.GetAutoConnectName()));
    EXPECT_EQ("home.example:5500", Str(data.GetAutoConnectAddress()));
    ASSERT_EQ(3u, data.GetTrackerCount());
    Uint8 name[64], address[64];
    // Trackers are numbered from 1, so number 3 is T2 and 4 is past the end.
    ASSERT_TRUE(data.GetTracker(3, name, address));
    EXPECT_EQ("T2", Str(name));
    EXPECT_EQ("t2.example", Str(address));
    EXPECT_FALSE(data.GetTracker(4, name, address));
}

TEST_F(BuildDataTest, CountsAndShortEntries)
{
    // A short tail is not damage: the head is kept. The first case has 576 bytes where three
    // entries need 604, so two load.
    struct Case {
        std::string bytes;
        Uint32 trackers;
    } cases[] = {
        {Make(3, 3).substr(0, 220 + 2 * 128 + 100), 2}, // the third is cut short
        {Make(2, 300), 0},                              // too many: none, and no built-ins
        {Make(2, 0), 0},
        {Make(0, 0).substr(0, 216), 0},                 // no count at all
    };
    for (const Case& c : cases) {
        WriteData("Build Data", c.bytes);
        CMyBuildData data;
        EXPECT_TRUE(data.Read());
        EXPECT_EQ(c.trackers, data.GetTrackerCount());
        EXPECT_EQ("Gold", Str(data.GetBuildName()));
    }
}

TEST_F(BuildDataTest, DamagedFilesGiveTheBuiltInTrackers)
{
    auto damaged = [](size_t at, char value, std::string s) {
        s[at] = value;
        return s;
    };
    // A text field is a length byte and up to 63 characters. One bad length rejects the whole
    // file: the last case spoils the second entry, and the good first one is dropped too.
    const std::string cases[] = {
        Make(2, 2).substr(0, 215),
        damaged(0, 'M', Make(2, 2)),
        damaged(5, 2, Make(2, 2)),
        damaged(24, 64, Make(2, 2)),              // build name beyond 63
        damaged(152, char(200), Make(2, 2)),      // auto-connect address beyond 63
        damaged(220 + 128 + 64, 64, Make(2, 2)),  // an entry's address beyond 63
    };
    for (const std::string& c : cases) {
        WriteData("Build Data", c);
        CMyBuildData data;
        EXPECT_FALSE(data.Read());
        EXPECT_FALSE(data.WasRead());
        EXPECT_FALSE(data.IsAutoConnect());
        EXPECT_FALSE(data.ShouldAutoConnect());
        ASSERT_EQ(5u, data.GetTrackerCount());
        Uint8 name[64];
        data.GetTracker(2, name, nullptr);
        EXPECT_EQ("Technology &Internet", Str(name));
        EXPECT_EQ(0, data.GetBuildName()[0]);
    }
    Uint8 tooLong[216] = {'m', 'r', 'a', 'g', 0, 1};
    tooLong[88] = 64;
    CMyBuildData data;
    // The size is checked before the contents: the same bytes are corrupt at 216 but refused as
    // too short at 215.
    EXPECT_SERROR(data.Decode(tooLong, sizeof tooLong), kErrorClassGeneral, kErrorCorruptData);
    EXPECT_SERROR(data.Decode(tooLong, 215), kErrorClassGeneral, kErrorFailed);
}

TEST_F(BuildDataTest, AnOlderFileBesideTheProgramMovesIntoData)
{
    WriteFile(Path("Build Data"), Make(1, 1));
    CMyBuildData data;
    EXPECT_TRUE(data.Read());
    EXPECT_EQ(1u, data.GetTrackerCount());
    EXPECT_FALSE(fs::exists(Path("Build Data")));
    EXPECT_TRUE(fs::exists(DataPath("Build Data")));
}

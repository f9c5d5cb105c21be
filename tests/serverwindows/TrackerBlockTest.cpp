// The trackers' block of the preferences: its bytes field by field, the
// rejected and broken blocks, and the whole file through the controller
// with the passwords moving into the store.
#include "ServerListFixture.h"

#include "client/app/CMyPrefsFile.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/servers/MyTrackerBlock.h"
#include "framework/base/UPString.h"
#include "framework/base/UFileSys.h"

#include <cstring>

namespace {

// Writes v high byte first, so 30 becomes 0, 0, 0, 30. The shift count must stay signed: the loop
// ends when it drops from 0 to -8.
void Put32(std::vector<Uint8>& b, Uint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(Uint8(v >> s));
}

// Writes a length byte and then the characters, so t may hold at most 255 of them. An empty text
// is a single 0 byte.
void PutText(std::vector<Uint8>& b, const std::string& t)
{
    b.push_back(Uint8(t.size()));
    b.insert(b.end(), t.begin(), t.end());
}

// Builds the 30 fixed bytes by hand instead of through Encode, so that Decode is checked against
// an independent layout: version at 0, the window's edges at 12, the visible flag at 21, the block
// length at 22, the count at 26. Count and length are whatever the caller claims, which is how the
// broken blocks below are made.
std::vector<Uint8> Header(Uint32 version, Uint32 count, Uint32 length = 0)
{
    std::vector<Uint8> b;
    Put32(b, version);
    b.insert(b.end(), 8, 0xEE); // not looked at
    // Negative edges go through Uint16 to keep their two's complement bytes: -40 is written as FF
    // D8.
    for (Int16 v : {Int16(-40), Int16(-20), Int16(300), Int16(400)}) {
        b.push_back(Uint8(Uint16(v) >> 8));
        b.push_back(Uint8(Uint16(v) & 0xFF));
    }
    b.push_back(0xEE);
    b.push_back(1);
    Put32(b, length);
    Put32(b, count);
    return b;
}

// Appends one record: five texts (login, password, address, name, an empty one), a two-byte flag
// and two filler bytes. The address is derived from the name. With name "A" and no password that
// is 6 + 1 + 10 + 2 + 1 + 4 = 24 bytes.
void PutRecord(std::vector<Uint8>& b, const std::string& name, const std::string& password = "", Uint16 flag = 0)
{
    PutText(b, "login");
    PutText(b, password);
    PutText(b, name + ".example");
    PutText(b, name);
    PutText(b, "");
    b.push_back(Uint8(flag >> 8));
    b.push_back(Uint8(flag));
    // Filler other than zero shows that Decode does not depend on these two bytes.
    b.push_back(0xEE);
    b.push_back(0xEE);
}

// The preferences written with the controller's block after the record,
// and that block read back.
std::vector<Uint8> WriteAndReadBack(CMyServerList& list)
{
    // The file with its leading record has to exist before it can be opened and the block placed
    // behind that record.
    CMyPrefsFile::Write(SMyPrefs(), nullptr, nullptr);
    StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
    UFileSys::OpenExisting(ref.Get(), kPerm_ReadWrite);
    // Declared after ref, so it is destroyed first: the file is closed before its reference goes.
    StFileCloser closer(ref.Get());
    // The returned byte count is what sizes the read below. The call also offers pending passwords
    // to the store, an effect both callers in this file check.
    const Uint32 n = list.WriteTrackers(ref.Get(), CMyPrefsFile::kRecordSize);
    std::vector<Uint8> written(n);
    UFileSys::Read(ref.Get(), CMyPrefsFile::kRecordSize, written.data(), n);
    return written;
}

} // namespace

TEST(TrackerBlock, FieldsAndEdges)
{
    MyTrackerBlock::SBlock empty;
    std::vector<Uint8> bytes = MyTrackerBlock::Encode(empty);
    ASSERT_EQ(30u, bytes.size());
    EXPECT_EQ((std::vector<Uint8>{0, 0, 0, 3}), std::vector<Uint8>(bytes.begin(), bytes.begin() + 4));
    // Bytes 22 to 29: the length counts the header itself, hence 30 for a block without trackers,
    // followed by a count of 0.
    EXPECT_EQ((std::vector<Uint8>{0, 0, 0, 30, 0, 0, 0, 0}), std::vector<Uint8>(bytes.begin() + 22, bytes.end()));

    struct Case {
        // The length here is what Decode should return, not the length field stored in the bytes.
        const char* what;
        std::vector<Uint8> bytes;
        bool accepted;
        Uint32 length;
        size_t trackers;
    };
    // The stored length stays 0, yet 30 + 24 + 24 = 78 is expected back: when every counted record
    // is there, the result is the bytes consumed, not the stored field.
    std::vector<Uint8> two = Header(3, 2);
    PutRecord(two, "A");
    PutRecord(two, "B", "", 7);
    // Claims five records but carries two. The stored length of 78 lies within the data, so it is
    // returned and a reader can still step over the block.
    std::vector<Uint8> tooMany = Header(3, 5, Uint32(two.size()));
    tooMany.insert(tooMany.end(), two.begin() + 30, two.end());
    // The same two records with a stored length beyond the data: the block is accepted and both
    // trackers are kept, but 0 is returned because its end is unknown.
    std::vector<Uint8> lying = Header(3, 5, 9000);
    lying.insert(lying.end(), two.begin() + 30, two.end());
    // Only the first record is counted, so decoding stops after 30 + 24 = 54 bytes and leaves the
    // second unread.
    std::vector<Uint8> tooFew = Header(3, 1);
    tooFew.insert(tooFew.end(), two.begin() + 30, two.end());
    std::vector<Uint8> recordA = Header(3, 1);
    PutRecord(recordA, "A");
    const Case cases[] = {
        {"empty, 30 bytes", Header(3, 0), true, 30, 0},
        {"29 bytes", std::vector<Uint8>(29, 0), false, 0, 0},
        {"version 2", Header(2, 0), false, 0, 0},
        {"version 4", Header(4, 0), false, 0, 0},
        {"two records", two, true, Uint32(two.size()), 2},
        {"a count too large: its stored length", tooMany, true, Uint32(two.size()), 2},
        {"a count too large, a length past the data", lying, true, 0, 2},
        {"a count too small reads that many", tooFew, true, Uint32(recordA.size()), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyTrackerBlock::SBlock b;
        bool accepted = false;
        EXPECT_EQ(c.length, MyTrackerBlock::Decode(c.bytes.data(), Uint32(c.bytes.size()), b, accepted));
        EXPECT_EQ(c.accepted, accepted);
        EXPECT_EQ(c.trackers, b.trackers.size());
        // The edges are compared for accepted blocks only; a rejected one promises nothing about
        // them.
        if (c.accepted) {
            EXPECT_EQ(-40, b.left);
            EXPECT_EQ(-20, b.top);
            EXPECT_EQ(300, b.right);
            EXPECT_EQ(1, b.visible);
        }
    }
    MyTrackerBlock::SBlock b;
    bool accepted = false;
    MyTrackerBlock::Decode(two.data(), Uint32(two.size()), b, accepted);
    EXPECT_EQ(1, b.trackers[1].useLogin) << "any flag but 0 is Account";
    EXPECT_EQ("B.example", Str(b.trackers[1].address));

    // a 255-character name comes back whole and the length covers it
    MyTrackerBlock::SBlock longName;
    SMyTrackerInfo t;
    // Names carry their length in element 0 and their text from element 1; 255 is the most that
    // the length byte can express.
    std::memset(t.name + 1, 'n', 255);
    t.name[0] = 255;
    UPString::CopyMax(t.password, "secret"_pstr, 255);
    longName.trackers.push_back(t);
    // The extremes of a signed 16-bit edge must survive the round trip.
    longName.left = -32768;
    longName.bottom = 32767;
    bytes = MyTrackerBlock::Encode(longName);
    // Header, five length bytes, the name's 255 characters, then flag and filler: 294 in all.
    // "secret" would have added six more.
    EXPECT_EQ(30u + 5 + 255 + 4, bytes.size()) << "the password is written empty";
    bytes.insert(bytes.end(), {0xAA, 0xBB}); // the next block
    // The two foreign bytes are not counted, so the result is the offset of whatever follows. b
    // still held two trackers from the earlier call; the name length checked next shows that they
    // were replaced, not appended to.
    EXPECT_EQ(bytes.size() - 2, MyTrackerBlock::Decode(bytes.data(), Uint32(bytes.size()), b, accepted));
    EXPECT_EQ(255, b.trackers[0].name[0]);
    EXPECT_EQ(-32768, b.left);
    EXPECT_EQ(32767, b.bottom);
}

// The preferences file through the controller: the trackers and the window
// come back, a password in the block moves into the store at the next write
// and the block is written without it; a broken block keeps what was whole.
TEST_F(ServerListTest, TheBlockInThePreferences)
{
    MakeList();
    // an older block that still holds a password
    std::vector<Uint8> block = Header(3, 2);
    PutRecord(block, "Old", "oldpass", 1);
    PutRecord(block, "Guest");
    {
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
        // A zeroed record stands in front, because the block is read from offset kRecordSize.
        std::vector<Uint8> file(CMyPrefsFile::kRecordSize, 0);
        file.insert(file.end(), block.begin(), block.end());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is opened for reading.
        std::ofstream(programFolder.path + "/Data/" + CMyPrefsFile::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        UFileSys::OpenExisting(ref.Get(), kPerm_Read);
        StFileCloser closer(ref.Get());
        EXPECT_EQ(block.size(), list->ReadTrackers(ref.Get(), CMyPrefsFile::kRecordSize, 150, 60));
    }
    ASSERT_EQ(2u, list->GetTrackers().GetCount());
    EXPECT_EQ(0, storeUse[0]) << "reading asks the store nothing";
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "Old", "Guest"}), Shown());
    // The 150 handed to ReadTrackers arrives as a column width.
    EXPECT_EQ(150, Tree().GetTabWidth(1));
    EXPECT_TRUE(list->GetWindow()->IsVisible());
    SRect r;
    list->GetWindow()->GetBounds(r);
    EXPECT_GE(r.left, 0) << "moved back on screen";
    EXPECT_GE(r.top, 0);

    // written: the password goes to the store, the block keeps it empty
    const std::vector<Uint8> written = WriteAndReadBack(*list);
    // The store's key is the tracker's address together with its login.
    std::string kept;
    bool found = false;
    store->Get({"Old.example", "login"}, kept, found);
    EXPECT_TRUE(found);
    EXPECT_EQ("oldpass", kept);
    MyTrackerBlock::SBlock b;
    bool accepted = false;
    EXPECT_EQ(written.size(), MyTrackerBlock::Decode(written.data(), Uint32(written.size()), b, accepted));
    ASSERT_EQ(2u, b.trackers.size());
    EXPECT_EQ(0, b.trackers[0].password[0]);
    EXPECT_EQ(1, b.trackers[0].useLogin);

    // read again by a new controller: ids continue, the password comes from the store when needed
    list.reset();
    // The application has its own pointer to the controller, which must not go on naming the
    // destroyed one.
    app->serverList = nullptr;
    MakeList();
    // Takes the first id before the block is read, so the trackers read must be added behind it
    // with new ids.
    AddTracker("Before", "before.example");
    {
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
        std::vector<Uint8> file(CMyPrefsFile::kRecordSize, 0);
        file.insert(file.end(), written.begin(), written.end());
        std::ofstream(programFolder.path + "/Data/" + CMyPrefsFile::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        UFileSys::OpenExisting(ref.Get(), kPerm_Read);
        StFileCloser closer(ref.Get());
        list->ReadTrackers(ref.Get(), CMyPrefsFile::kRecordSize, 0, 0);
    }
    ASSERT_EQ(3u, list->GetTrackers().GetCount());
    // Items count from 1: "Before" is 1, "Old" is 2, "Guest" is 3.
    SMyTrackerInfo* old = static_cast<SMyTrackerInfo*>(list->GetTrackers().GetItem(2));
    EXPECT_EQ(2, old->trackerID);
    EXPECT_EQ(0, old->password[0]);
    // Reading left the password empty; it is fetched from the store only by this call.
    list->LoadPassword(old);
    EXPECT_EQ("oldpass", Str(old->password));

    // broken after one whole record: that one keeps its row, no defaults
    list.reset();
    app->serverList = nullptr;
    MakeList();
    std::vector<Uint8> broken = Header(3, 2, 9999);
    PutRecord(broken, "Whole");
    // A text that announces five characters and ends after two, so the second record cannot be
    // completed.
    broken.insert(broken.end(), {5, 'a', 'b'});
    {
        std::vector<Uint8> file(CMyPrefsFile::kRecordSize, 0);
        file.insert(file.end(), broken.begin(), broken.end());
        std::ofstream(programFolder.path + "/Data/" + CMyPrefsFile::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        StFileRef ref(UMyDataFolder::NewDataFileRef(CMyPrefsFile::kFileName));
        UFileSys::OpenExisting(ref.Get(), kPerm_Read);
        StFileCloser closer(ref.Get());
        // The stored length of 9999 lies past the data, so no end can be reported, although
        // "Whole" is kept.
        EXPECT_EQ(0u, list->ReadTrackers(ref.Get(), CMyPrefsFile::kRecordSize, 0, 0));
    }
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "Whole"}), Shown());
}

// A store that refuses (a locked keyring left locked) costs the password,
// never the preferences; it is asked again at the next need.
TEST_F(ServerListTest, ARefusingStoreCostsOnlyThePassword)
{
    // Counts Get and Put through a pointer to the test's own counter, so the count does not depend
    // on the lifetime of one store object. Remove refuses too but is not counted.
    struct Refusing final : platform::secrets::Store {
        int* asked;
        explicit Refusing(int* a) : asked(a) {}
        platform::secrets::Error Get(const platform::secrets::Key&, std::string&, bool& found) override
        {
            ++*asked;
            found = false;
            return platform::secrets::kRefused;
        }
        platform::secrets::Error Put(const platform::secrets::Key&, const std::string&) override
        {
            ++*asked;
            return platform::secrets::kRefused;
        }
        platform::secrets::Error Remove(const platform::secrets::Key&) override { return platform::secrets::kRefused; }
    };
    int asked = 0;
    // Set before MakeList, so the controller under test meets only the refusing store.
    CMyServerList::SetStoreOpener([&] { return std::unique_ptr<platform::secrets::Store>(new Refusing(&asked)); });
    MakeList();
    const Uint16 id = AddTracker("Locked", "locked.example", "me", "typed", 1);
    EXPECT_EQ(1, asked);
    SMyTrackerInfo* t = list->FindTracker(id);
    // The pending state marks a password the store has not taken yet; the write below offers it
    // again, which raises the count to 2.
    EXPECT_EQ(kTrackerPasswordPending, t->passwordState);
    EXPECT_EQ("typed", Str(t->password)) << "kept for this run";

    const std::vector<Uint8> written = WriteAndReadBack(*list);
    EXPECT_EQ(2, asked) << "tried again at the write";
    MyTrackerBlock::SBlock b;
    bool accepted = false;
    ASSERT_EQ(written.size(), MyTrackerBlock::Decode(written.data(), Uint32(written.size()), b, accepted));
    ASSERT_EQ(1u, b.trackers.size());
    // The refusal does not make the block fall back to holding the password: the tracker is
    // written whole, with that text empty.
    EXPECT_EQ(0, b.trackers[0].password[0]) << "never in the preferences";
    EXPECT_EQ("locked.example", Str(b.trackers[0].address));
}

// The news read history over a real "Data" folder: the exact bytes of a new
// file and of what a flush writes, runs that grow and shrink, the bitmap that
// grows, eviction of the entries used longest ago, and damaged files, which
// go to the trash whole or fail their read without being written over.
#include "ClientDataFixture.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"

#include <cstdlib>
#include <memory>

namespace {

// 512 header bytes and 440 blocks of 32 make 14592. Blocks are numbered from 1, so block n starts
// at 512 + (n - 1) * 32.
constexpr size_t kNewSize = 14592;
// The index has room for 500 entries of 28 bytes, 14000 bytes or 438 blocks when rounded up, so
// the bitmap begins at block 439 and takes two blocks.
constexpr size_t kBitmapAt = 14528; // block 439
constexpr size_t kRunsAt = 14592;   // block 441, the first free one

// Header fields, index numbers and a run's count are stored high byte first.
std::string Be32(Uint32 v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The ids inside a run are stored low byte first, unlike the count in front of them, so the two
// helpers must not be swapped.
std::string Le32(Uint32 v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The cast to Uint8 comes before the widening; where char is signed, a byte such as 0xC0 would
// otherwise spread its sign into the upper bits.
Uint32 Get32(const std::string& s, size_t at)
{
    return (Uint32(Uint8(s[at])) << 24) | (Uint32(Uint8(s[at + 1])) << 16) | (Uint32(Uint8(s[at + 2])) << 8)
        | Uint8(s[at + 3]);
}

// Overwrites in place and never shifts what follows. Writing past the end first fills the gap with
// zeros, so expected files can be built from scattered pieces.
void Put(std::string& s, size_t at, const std::string& bytes)
{
    if (s.size() < at + bytes.size())
        s.resize(at + bytes.size(), '\0');
    s.replace(at, bytes.size(), bytes);
}

// The bytes a new history must have; the other tests patch this image to get their starting files
// or expected results.
std::string NewFile()
{
    std::string f(kNewSize, '\0');
    // In order from offset 0: magic, version, block size, first block and block count of the
    // bitmap, the bitmap byte where the search for free blocks starts (counted from 1), first
    // block and entry room of the index, entries present, next stamp. Tests patch these at fixed
    // offsets, such as 28 for the room and 32 for the entry count.
    Put(f, 0, "nzmr" + Be32(2) + Be32(32) + Be32(439) + Be32(2) + Be32(56) + Be32(1) + Be32(500) + Be32(0) + Be32(1));
    // 55 full bytes are 440 bits: the 438 blocks of the index and the two of the bitmap itself are
    // taken. The remaining 9 bytes leave blocks 441 to 512 free.
    Put(f, kBitmapAt, std::string(55, '\xFF'));
    return f;
}

// A key: its first two bytes the number, the rest 0x5A.
std::string Key(Uint32 n)
{
    // The high byte comes first, so keys sort bytewise in the order of their numbers, and tests
    // can tell an entry's position in the index from its n.
    std::string k(16, '\x5A');
    k[0] = char(n >> 8);
    k[1] = char(n);
    return k;
}

// The pointer is good only while the string lives. A temporary as in K(Key(1)) lasts until the end
// of the full expression, which covers the call it is passed to.
const Uint8* K(const std::string& key)
{
    return reinterpret_cast<const Uint8*>(key.data());
}

std::vector<Uint32> IDs(const CNZReadList* list)
{
    return std::vector<Uint32>(list->GetIDs(), list->GetIDs() + list->GetCount());
}

// Gives each test its own Data folder and its own trash by pointing XDG_DATA_HOME into the test's
// directory, and puts the variable back afterwards. Without this, damaged files would land in the
// trash of whoever runs the tests.
class NewsReadHistoryTest : public ClientDataTest {
protected:
    void SetUp() override
    {
        ClientDataTest::SetUp();
        fs::create_directories(root + "/Data");
        // the trash of this test, on the same volume
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (old)
            savedDataHome = old;
        // Kept apart from the saved text so that TearDown can tell a variable that was unset from
        // one that was set but empty.
        hadDataHome = old != nullptr;
        setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadDataHome)
            setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        ClientDataTest::TearDown();
    }
    std::string FilePath() const { return DataPath("News History"); }
    std::string File() const { return ReadFile(FilePath()); }
    // Opens the history through a file reference that is released as soon as the constructor
    // returns, so the history cannot depend on it later. Destroying the result flushes once more,
    // which is why tests reset it before they look at the final file or replace it.
    std::unique_ptr<CMyNewsReadHistory> Open()
    {
        std::string path = FilePath();
        StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
        auto history = std::make_unique<CMyNewsReadHistory>(ref.Get());
        ref.Release();
        return history;
    }
    // What the trash holds, by contents.
    std::vector<std::string> Trashed() const
    {
        // Directory order is unspecified, so comparing the result with a list is only dependable
        // while the trash holds at most one file.
        std::vector<std::string> out;
        if (fs::exists(Path("xdg/Trash/files")))
            for (const auto& e : fs::directory_iterator(Path("xdg/Trash/files")))
                out.push_back(ReadFile(e.path().string()));
        return out;
    }
    // Entries lie from offset 512 in key order, 28 bytes each: 16 of key, then first block, stamp
    // and a value. entry is therefore the key's rank, not its number, and a first block of 0 means
    // the entry has no run.
    Uint32 FirstBlock(const std::string& file, Uint32 entry) const { return Get32(file, 512 + 28 * entry + 16); }
    // Block n has the bit 0x80 >> ((n - 1) % 8) in byte (n - 1) / 8, and a set bit means taken.
    // Byte 55 thus covers blocks 441 to 448, with 441 as its 0x80.
    Uint8 BitmapByte(const std::string& file, size_t byte) const { return Uint8(file[kBitmapAt + byte]); }

    std::string savedDataHome;
    bool hadDataHome = false;
};

TEST_F(NewsReadHistoryTest, AMissingFileIsCreatedWithTheNewLayout)
{
    auto history = Open();
    EXPECT_EQ(0u, history->GetEntryCount());
    EXPECT_EQ(NewFile(), File());
    EXPECT_EQ(0600u, Mode(FilePath()));
    history.reset(); // nothing read: nothing written
    EXPECT_EQ(NewFile(), File());
    EXPECT_FALSE(fs::exists(FilePath() + ".tmp"));
}

TEST_F(NewsReadHistoryTest, AFlushWritesTheRunsAndTheIndexByteForByte)
{
    std::string a = Key(1), b = Key(2);
    {
        auto history = Open();
        EXPECT_EQ(nullptr, history->GetReadList(K(std::string(16, '\0'))));
        // b is asked for first although its key is higher, so the stamps run against the key order
        // and the expected index shows which of the two decides an entry's place.
        CNZReadList* listB = history->GetReadList(K(b)); // stamp 1
        CNZReadList* listA = history->GetReadList(K(a)); // stamp 2, in front of b
        ASSERT_TRUE(listA && listB);
        EXPECT_EQ(2u, history->GetEntryCount());
        // A second lookup gives the same object, and the bytes expected below show that it uses up
        // no stamp: a keeps 2 and the next one is 3.
        EXPECT_EQ(listA, history->GetReadList(K(a)));
        // Out of order and with 5 twice: the run must come out as 3, 5, 0x01020304 with a count of
        // 3. The last id has four different bytes, so a wrong byte order would show.
        for (Uint32 id : {5u, 3u, 0x01020304u, 5u})
            listA->SetRead(id, true);
        listA->listedCount = 3;
        // The 40 passed here is also what the flush stores as the last field of a's entry; after
        // reopening, 40 counts as nothing new and 41 as new.
        EXPECT_FALSE(history->HasNewArticles(K(a), 40)); // all three listed articles read
        history->Flush();
    }
    std::string expected = NewFile();
    Put(expected, 32, Be32(2) + Be32(3));
    Put(expected, 512, a + Be32(441) + Be32(2) + Be32(40));
    // b was opened but nothing in it was marked read, so it gets an entry without a run.
    Put(expected, 540, b + Be32(0) + Be32(1) + Be32(0));
    Put(expected, kBitmapAt + 55, "\x80");
    // A count and three ids are 16 bytes, and the file ends right after them: the last block is
    // not padded to 32.
    Put(expected, kRunsAt, Be32(3) + Le32(3) + Le32(5) + Le32(0x01020304));
    EXPECT_EQ(expected, File());

    auto history = Open();
    EXPECT_EQ(2u, history->GetEntryCount());
    // No list has been loaded at this point, so the answers come from the values in the index. A
    // key without an entry, such as 3, counts as having new articles even for a value of 0.
    struct Case { std::string key; Uint32 value; bool unread; } cases[] = {
        {a, 40, false}, {a, 41, true}, {b, 0, false}, {b, 1, true}, {Key(3), 0, true}, {std::string(16, '\0'), 9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.unread, history->HasNewArticles(K(c.key), c.value)) << c.value;
    CNZReadList* listA = history->GetReadList(K(a));
    EXPECT_EQ((std::vector<Uint32>{3, 5, 0x01020304}), IDs(listA));
    EXPECT_FALSE(listA->IsDirty());
    // The same question gave false above. Once the list is loaded the stored 40 no longer settles
    // it, and listedCount has not been set on this new object.
    EXPECT_TRUE(history->HasNewArticles(K(a), 40)) << "loaded and no article list read since";
}

TEST_F(NewsReadHistoryTest, RunsGrowIntoNewBlocksAndShrinkInPlace)
{
    auto history = Open();
    CNZReadList* a = history->GetReadList(K(Key(1)));
    CNZReadList* b = history->GetReadList(K(Key(2)));
    for (Uint32 id = 1; id <= 7; id++) // 7 ids and the count: one block
        a->SetRead(id, true);
    b->SetRead(100, true);
    history->Flush();
    // Seven ids and the count are 8 words, exactly 32 bytes, so each list fills or fits one block:
    // a takes 441 and b the next, giving 0xC0.
    EXPECT_EQ(441u, FirstBlock(File(), 0));
    EXPECT_EQ(442u, FirstBlock(File(), 1));
    EXPECT_EQ(0xC0, BitmapByte(File(), 55));

    // The list is fetched again because a flush ends the use of the lists it has written. Eight
    // ids and the count are 36 bytes, and b's block right behind keeps the run from growing where
    // it is.
    history->GetReadList(K(Key(1)))->SetRead(8, true); // two blocks now: a new run
    history->Flush();
    std::string file = File();
    EXPECT_EQ(443u, FirstBlock(file, 0));
    EXPECT_EQ(442u, FirstBlock(file, 1));
    EXPECT_EQ(0x70, BitmapByte(file, 55)); // 441 free, 442 b, 443 and 444 a
    EXPECT_EQ(Be32(8), file.substr(512 + 442 * 32, 4));

    history->GetReadList(K(Key(1)))->SetRead(8, false); // one block again: the last one goes
    history->Flush();
    file = File();
    EXPECT_EQ(443u, FirstBlock(file, 0));
    // 0x60 is blocks 442 and 443. The shorter run stays at 443 although 441 is free; only its
    // tail, block 444, is given back.
    EXPECT_EQ(0x60, BitmapByte(file, 55));
    history.reset();
    EXPECT_EQ((std::vector<Uint32>{1, 2, 3, 4, 5, 6, 7}), IDs(Open()->GetReadList(K(Key(1)))));
}

TEST_F(NewsReadHistoryTest, AFullBitmapMovesToTheEndAndFreesItsOldBlocks)
{
    auto history = Open();
    CNZReadList* big = history->GetReadList(K(Key(1)));
    // 576 words are 2304 bytes, or 72 blocks. With the 440 taken before, all 512 blocks that a
    // bitmap of 64 bytes can describe are in use.
    for (Uint32 id = 0; id < 575; id++) // 576 words: the 72 blocks 441 to 512, the last the bitmap describes
        big->SetRead(id * 3, true);
    // This one block no longer fits, so the flush has to enlarge the bitmap before it can place
    // the run.
    history->GetReadList(K(Key(2)))->SetRead(42, true);
    history->Flush();
    std::string file = File();
    // The bitmap now has three blocks, 513 to 515. Giving back 439 and 440 lowers the search start
    // from 56 to 55, the byte that covers blocks 433 to 440.
    EXPECT_EQ(Be32(513) + Be32(3) + Be32(55), file.substr(12, 12));
    EXPECT_EQ(441u, FirstBlock(file, 0));
    EXPECT_EQ(439u, FirstBlock(file, 1)) << "the old bitmap's first block, reached from the lowered search start";
    std::string bitmap = file.substr(512 + 512 * 32, 96);
    // 54 full bytes are blocks 1 to 432. 0xFE leaves only 440 free, since 439 already holds key
    // 2's run. Nine full bytes cover 441 to 512, and 0xE0 marks the bitmap's own three blocks.
    std::string expected = std::string(54, '\xFF') + "\xFE" + std::string(9, '\xFF') + "\xE0" + std::string(31, '\0');
    EXPECT_EQ(expected, bitmap);
    EXPECT_EQ(Be32(1) + Le32(42), file.substr(512 + 438 * 32, 8));
    history.reset();
    history = Open();
    EXPECT_EQ(575u, history->GetReadList(K(Key(1)))->GetCount());
    EXPECT_EQ(std::vector<Uint32>{42}, IDs(history->GetReadList(K(Key(2)))));
}

TEST_F(NewsReadHistoryTest, EachNewRunTakesTheFirstHoleItFitsWhateverRunsCameBefore)
{
    // 441 free, 442 in use, 443 to 445 free, 446 in use, then free
    std::string file = NewFile();
    // 0x44 sets the bits of blocks 442 and 446. No entry owns them, yet they must stay taken.
    Put(file, kBitmapAt + 55, "\x44");
    WriteData("News History", file);
    // in key order: 1 block, 4 blocks (past the hole of 3), then 3 blocks,
    // which the hole the longer run passed over holds
    const struct {
        // With the count, 7 ids are 32 bytes or 1 block, 30 ids are 124 bytes or 4 blocks, and 20
        // ids are 84 bytes or 3 blocks.
        Uint32 key, ids, block;
    } runs[] = {{1, 7, 441}, {2, 30, 447}, {3, 20, 443}};
    {
        auto history = Open();
        for (const auto& r : runs) {
            CNZReadList* list = history->GetReadList(K(Key(r.key)));
            for (Uint32 id = 1; id <= r.ids; id++)
                list->SetRead(id, true);
        }
        history->Flush();
    }
    std::string expected = file;
    Put(expected, 32, Be32(3) + Be32(4));
    // Blocks 441 to 450 are now all taken: the holes are filled and the longest run covers 447 to
    // 450.
    Put(expected, kBitmapAt + 55, "\xFF\xC0");
    for (Uint32 i = 0; i < 3; i++) {
        Put(expected, 512 + 28 * i, Key(runs[i].key) + Be32(runs[i].block) + Be32(i + 1) + Be32(0));
        std::string run = Be32(runs[i].ids);
        for (Uint32 id = 1; id <= runs[i].ids; id++)
            run += Le32(id);
        Put(expected, 512 + (runs[i].block - 1) * 32, run);
    }
    EXPECT_EQ(expected, File());
}

TEST_F(NewsReadHistoryTest, AFullIndexDropsTheFifteenEntriesUsedLongestAgo)
{
    auto history = Open();
    // Fills all 500 places. Key n gets stamp n + 1, so the lowest keys are at first the ones used
    // longest ago.
    for (Uint32 n = 0; n < 500; n++) {
        CNZReadList* list = history->GetReadList(K(Key(n)));
        if (n < 20)
            list->SetRead(n + 1000, true); // runs at blocks 441 to 460
    }
    history->Flush();
    // These five take the newest stamps, so the fifteen oldest become keys 0 to 9 and 15 to 19
    // instead of 0 to 14.
    for (Uint32 n = 10; n < 15; n++)
        history->GetReadList(K(Key(n))); // used again: newer stamps
    history->GetReadList(K(Key(600)));
    // 500 less the fifteen dropped, plus the new key 600. The file shows 485 because the new entry
    // exists only in memory until the next flush.
    EXPECT_EQ(486u, history->GetEntryCount());
    std::string file = File();
    EXPECT_EQ(485u, Get32(file, 32)) << "the eviction wrote the index";
    EXPECT_EQ(0x00, BitmapByte(file, 55)); // blocks 441 to 448: keys 0 to 7, gone
    // 0x3E is blocks 451 to 455. Key n had its run at block 441 + n, so these belong to keys 10 to
    // 14.
    EXPECT_EQ(0x3E, BitmapByte(file, 56)); // 449, 450 gone; 451 to 455 kept; 456 gone
    EXPECT_EQ(0x00, BitmapByte(file, 57)); // 457 to 460 gone
    history->Flush();
    file = File();
    ASSERT_EQ(486u, Get32(file, 32));
    std::vector<Uint32> keys;
    for (Uint32 i = 0; i < 486; i++)
        keys.push_back((Uint32(Uint8(file[512 + 28 * i])) << 8) | Uint8(file[513 + 28 * i]));
    std::vector<Uint32> expected;
    for (Uint32 n = 10; n < 15; n++)
        expected.push_back(n);
    for (Uint32 n = 20; n < 500; n++)
        expected.push_back(n);
    expected.push_back(600);
    // The index stays in key order: 10 to 14 come first although their stamps are among the
    // newest, and 600 is last because it is the highest key.
    EXPECT_EQ(expected, keys);
    EXPECT_EQ(std::vector<Uint32>{1012}, IDs(history->GetReadList(K(Key(12)))));
}

TEST_F(NewsReadHistoryTest, ADamagedFileGoesToTheTrashWholeAndANewOneTakesItsPlace)
{
    std::string withEntry = NewFile();
    Put(withEntry, 32, Be32(1));
    Put(withEntry, 512, Key(1) + Be32(0) + Be32(1) + Be32(0));
    // Key 0 is placed behind key 1. Each entry is well formed by itself, so only their order can
    // be the reason to refuse the file.
    std::string outOfOrder = withEntry;
    Put(outOfOrder, 32, Be32(2));
    Put(outOfOrder, 540, Key(0) + Be32(0) + Be32(1) + Be32(0));
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"empty", ""},
        {"short header", NewFile().substr(0, 39)},
        {"foreign magic", "nzmx" + NewFile().substr(4)},
        {"older version", "nzmr" + Be32(1) + NewFile().substr(8)},
        {"short index", withEntry.substr(0, 530)},
        {"keys out of order", outOfOrder},
        {"block size 0", NewFile().substr(0, 8) + Be32(0) + NewFile().substr(12)},
        {"more entries than room", NewFile().substr(0, 32) + Be32(501) + NewFile().substr(36)},
        {"block size 64", NewFile().substr(0, 8) + Be32(64) + NewFile().substr(12)},
        {"bitmap past the end", NewFile().substr(0, 12) + Be32(500) + NewFile().substr(16)},
        {"index over the bitmap", NewFile().substr(0, 24) + Be32(439) + Be32(10) + NewFile().substr(32)
                                      + std::string(6000, '\0')},
        // a growing bitmap would go to block 257, inside the index's room
        {"index room past what the bitmap describes", NewFile().substr(0, 16) + Be32(1) + NewFile().substr(20)},
    };
    // Every case must give an empty history on a freshly written file, with the refused bytes
    // unchanged in the trash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the trash left by the case before, so that Trashed() finds one file only.
        fs::remove_all(Path("xdg"));
        WriteData("News History", c.bytes);
        auto history = Open();
        EXPECT_EQ(0u, history->GetEntryCount());
        EXPECT_EQ(NewFile(), File());
        EXPECT_EQ(std::vector<std::string>{c.bytes}, Trashed());
    }
    // A room of 292 entries ends at block 256, the last that one bitmap block describes.
    std::string described = NewFile().substr(0, 16) + Be32(1) + NewFile().substr(20);
    // 292 entries of 28 bytes are 8176 bytes, just under 256 blocks of 32, and one bitmap block
    // has 256 bits. This is the largest room that passes where 500 was refused above.
    Put(described, 28, Be32(292));
    fs::remove_all(Path("xdg"));
    WriteData("News History", described);
    Open().reset();
    EXPECT_EQ(described, File());
    EXPECT_TRUE(Trashed().empty());
}

TEST_F(NewsReadHistoryTest, WhatCannotBeOpenedIsPassedOnAndLeftAlone)
{
    EXPECT_SERROR(CMyNewsReadHistory history(nullptr), 1, 2);
    // The folder has something in it, so the checks below can tell that it was neither emptied nor
    // moved.
    fs::create_directories(FilePath() + "/inside");
    EXPECT_SERROR(Open(), 4, 124);
    EXPECT_TRUE(fs::exists(FilePath() + "/inside"));
    EXPECT_TRUE(Trashed().empty());
}

TEST_F(NewsReadHistoryTest, ADamagedRunReadsAsAnEmptyListAndIsWrittenAnew)
{
    std::string file = NewFile();
    Put(file, 32, Be32(1));
    // One entry whose run is at block 441, with that block marked as taken below. Header and index
    // are in order; only the run differs from case to case.
    Put(file, 512, Key(1) + Be32(441) + Be32(1) + Be32(0));
    Put(file, kBitmapAt + 55, "\x80");
    struct Case { const char* what; std::string run; } cases[] = {
        {"count over the limit", Be32(262145)},
        {"cut short", Be32(5) + Le32(1) + Le32(2)},
        {"ids out of order", Be32(3) + Le32(1) + Le32(9) + Le32(4)},
        {"no count", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = file;
        Put(damaged, kRunsAt, c.run);
        // Ends the file right behind the damaged run. "cut short" promises five ids and has two,
        // and "no count" leaves the file ending where the run should begin.
        damaged.resize(kRunsAt + c.run.size());
        WriteData("News History", damaged);
        {
            auto history = Open();
            CNZReadList* list = history->GetReadList(K(Key(1)));
            ASSERT_NE(nullptr, list) << "the category still opens";
            EXPECT_EQ(0u, list->GetCount());
            // The empty list stands in for the damaged run from now on; a second lookup must not
            // load the run again.
            EXPECT_EQ(list, history->GetReadList(K(Key(1))));
            list->SetRead(3, true);
            history->Flush();
        }
        std::string written = File();
        // The count that would tell how long the old run was cannot be relied on, so the run is
        // neither reused nor freed, and the new one goes to the next free block.
        EXPECT_EQ(442u, FirstBlock(written, 0)) << "a new run";
        // the damaged count frees nothing: block 441 stays taken
        EXPECT_EQ(0xC0, BitmapByte(written, 55));
        EXPECT_EQ(std::vector<Uint32>{3}, IDs(Open()->GetReadList(K(Key(1)))));
        EXPECT_TRUE(Trashed().empty());
    }
}

TEST_F(NewsReadHistoryTest, AnEntryThatCannotBeWrittenKeepsItsPlaceAndTheOthersAreWritten)
{
    // a full bitmap of the largest size a history may have: no run can be
    // added and the bitmap cannot grow
    constexpr Uint32 kBitmapBlocks = (16u << 20) / 32;
    // 16 MiB in blocks of 32 is 524288 blocks. The bitmap starts at 439, so the runs follow at
    // blocks 524727 and 524728.
    constexpr Uint32 kRunA = 439 + kBitmapBlocks, kRunB = kRunA + 1;
    std::string file = NewFile().substr(0, 512);
    Put(file, 12, Be32(439) + Be32(kBitmapBlocks));
    Put(file, 32, Be32(2));
    Put(file, 512, Key(1) + Be32(kRunA) + Be32(1) + Be32(0));
    Put(file, 540, Key(2) + Be32(kRunB) + Be32(1) + Be32(0));
    // Every bit is set, so the search for a free run finds nothing anywhere.
    Put(file, kBitmapAt, std::string(16u << 20, '\xFF'));
    std::string runB = Be32(7);
    for (Uint32 id = 1; id <= 7; id++)
        runB += Le32(id);
    Put(file, 512 + (kRunA - 1) * 32, Be32(1) + Le32(50));
    Put(file, 512 + (kRunB - 1) * 32, runB);
    WriteData("News History", file);

    auto history = Open();
    CNZReadList* a = history->GetReadList(K(Key(1)));
    CNZReadList* b = history->GetReadList(K(Key(2)));
    a->SetRead(60, true); // still one block: written in place
    b->SetRead(8, true);  // two blocks now: there is no room for them
    // The error is raised only after the other lists have had their turn: a's change is in the
    // file although b's could not be placed.
    EXPECT_SERROR(history->Flush(), 1, 11);
    std::string written = File();
    EXPECT_EQ(Be32(2) + Le32(50) + Le32(60), written.substr(512 + (kRunA - 1) * 32, 12));
    EXPECT_EQ(runB, written.substr(512 + (kRunB - 1) * 32, 32)) << "b keeps its run";
    // The old run must not be freed or its entry changed before a new one has been found;
    // otherwise b's seven stored ids would be lost as well.
    EXPECT_EQ(kRunB, FirstBlock(written, 1));
    EXPECT_EQ(b, history->GetReadList(K(Key(2)))) << "b's changes are still held";
    EXPECT_EQ(8u, b->GetCount());
    EXPECT_TRUE(b->IsDirty());
    history.reset(); // the last flush fails the same way, quietly
    history = Open();
    EXPECT_EQ((std::vector<Uint32>{50, 60}), IDs(history->GetReadList(K(Key(1)))));
    // Id 8 existed only in memory and is gone with the history; the seven ids stored before can
    // still be read.
    EXPECT_EQ(7u, history->GetReadList(K(Key(2)))->GetCount());
}

TEST_F(NewsReadHistoryTest, ARunIsWrittenWithAtMost8185BlocksAndLongOldRunsAreFreedInPieces)
{
    {
        auto history = Open();
        CNZReadList* list = history->GetReadList(K(Key(1)));
        for (Uint32 id = 0; id < 70000; id++)
            list->SetRead(id, true);
        history->Flush();
    }
    std::string file = File();
    Uint32 first = FirstBlock(file, 0);
    // 8185 blocks hold 65480 words, one of them the count, which leaves 65479 ids. Of 70000, the
    // lowest 4521 go, so the run starts with id 4521.
    EXPECT_EQ(Be32(65479) + Le32(70000 - 65479), file.substr(512 + (first - 1) * 32, 8)) << "the lowest ids dropped";
    auto history = Open();
    CNZReadList* list = history->GetReadList(K(Key(1)));
    EXPECT_EQ(65479u, list->GetCount());
    EXPECT_EQ(69999u, list->GetIDs()[65478]);

    // an older file's run of 100,000 ids (12,501 blocks, past what one bitmap
    // write frees) in an index of room for one: the next new category evicts it
    constexpr Uint32 kRunBlocks = 12501, kBitmapFirst = 2 + kRunBlocks, kBitmapBlocks = 51;
    // The blocks follow one another without a gap: the index in block 1, the run in 2 to 12502 and
    // the bitmap in 12503 to 12553. 51 bitmap blocks describe 13056 blocks, enough for all of
    // them.
    std::string old(512, '\0');
    Put(old, 0, "nzmr" + Be32(2) + Be32(32) + Be32(kBitmapFirst) + Be32(kBitmapBlocks) + Be32(1) + Be32(1) + Be32(1)
            + Be32(1) + Be32(5));
    Put(old, 512, Key(1) + Be32(2) + Be32(1) + Be32(0));
    std::string ids = Be32(100000);
    for (Uint32 id = 0; id < 100000; id++)
        ids += Le32(id);
    Put(old, 512 + 32, ids);
    std::string bitmap(kBitmapBlocks * 32, '\0');
    for (Uint32 block = 1; block < kBitmapFirst + kBitmapBlocks; block++)
        bitmap[(block - 1) / 8] = char(Uint8(bitmap[(block - 1) / 8]) | (0x80 >> ((block - 1) % 8)));
    Put(old, 512 + (kBitmapFirst - 1) * 32, bitmap);
    // The first history has to be closed before its file is replaced, so that its last flush
    // cannot touch the new one.
    history.reset();
    WriteData("News History", old);
    history = Open();
    EXPECT_NE(nullptr, history->GetReadList(K(Key(2))));
    file = File();
    // Key 1 is gone and key 2 has not been flushed yet, so the stored index is empty for now.
    EXPECT_EQ(0u, Get32(file, 32)) << "the eviction wrote the index";
    std::string after = file.substr(512 + (kBitmapFirst - 1) * 32, kBitmapBlocks * 32);
    EXPECT_EQ(0x80, Uint8(after[0])) << "block 1, the index, stays";
    bool allFree = true;
    for (Uint32 block = 2; block < kBitmapFirst; block++)
        allFree = allFree && !(Uint8(after[(block - 1) / 8]) & (0x80 >> ((block - 1) % 8)));
    EXPECT_TRUE(allFree) << "every block of the old run is free again";
}

TEST_F(NewsReadHistoryTest, ListsInUseAreNeverEvicted)
{
    // an index with room for two
    std::string file = NewFile();
    Put(file, 28, Be32(2));
    WriteData("News History", file);
    auto history = Open();
    CNZReadList* one = history->GetReadList(K(Key(1)));
    CNZReadList* two = history->GetReadList(K(Key(2)));
    one->SetRead(11, true);
    two->SetRead(22, true);
    // Both places belong to lists still in use, so nothing can be evicted and the third list gets
    // no entry.
    CNZReadList* three = history->GetReadList(K(Key(3)));
    ASSERT_NE(nullptr, three) << "opens, but is not remembered";
    three->SetRead(33, true);
    EXPECT_EQ(2u, history->GetEntryCount());
    EXPECT_EQ(one, history->GetReadList(K(Key(1))));
    // Writes the lists for keys 1 and 2 and ends their use. The id 33 is stored nowhere, since its
    // list has no entry.
    history->Flush();
    // This lookup puts key 1 in use again, which is why another flush has to come before the
    // eviction below.
    EXPECT_EQ(std::vector<Uint32>{11}, IDs(history->GetReadList(K(Key(1)))));
    history->Flush();
    // nothing is in use now: the fifteen used longest ago, here both, make room
    EXPECT_EQ(0u, history->GetReadList(K(Key(3)))->GetCount());
    // Fewer than fifteen entries exist, so both go and only key 3 is left. Its count of 0 confirms
    // that 33 was never kept.
    EXPECT_EQ(1u, history->GetEntryCount());
}

TEST_F(NewsReadHistoryTest, BlocksInUseThatTheBitmapCallsFreeAreNotGivenToANewRun)
{
    // key 1's run at block 441 and key 2's at 442, neither marked in the bitmap
    std::string file = NewFile();
    Put(file, 32, Be32(2));
    // The index claims two blocks that the bitmap still shows as free. Going by the bitmap alone,
    // the new run would be written over key 1's ids.
    Put(file, 512, Key(1) + Be32(441) + Be32(1) + Be32(0));
    Put(file, 540, Key(2) + Be32(442) + Be32(1) + Be32(0));
    Put(file, kRunsAt, Be32(1) + Le32(9));
    Put(file, kRunsAt + 32, Be32(2) + Le32(4) + Le32(6));
    WriteData("News History", file);
    {
        auto history = Open();
        history->GetReadList(K(Key(3)))->SetRead(5, true);
        history->Flush();
    }
    std::string written = File();
    EXPECT_EQ(443u, FirstBlock(written, 2));
    // 0xE0 is blocks 441 to 443: the flush marked the two blocks claimed by the index along with
    // the new one.
    EXPECT_EQ(0xE0, BitmapByte(written, 55));
    auto history = Open();
    EXPECT_EQ(std::vector<Uint32>{9}, IDs(history->GetReadList(K(Key(1)))));
    EXPECT_EQ((std::vector<Uint32>{4, 6}), IDs(history->GetReadList(K(Key(2)))));
    EXPECT_EQ(std::vector<Uint32>{5}, IDs(history->GetReadList(K(Key(3)))));
}

TEST(NZReadList, KeepsItsIdsInOrderAndMarksWhatAListHolds)
{
    CNZReadList list;
    EXPECT_FALSE(list.IsRead(1));
    // A duplicate and both ends of the range: 0 and 0xFFFFFFFF are ordinary ids, not markers.
    for (Uint32 id : {50u, 10u, 30u, 10u, 0xFFFFFFFFu, 0u})
        list.SetRead(id, true);
    EXPECT_EQ((std::vector<Uint32>{0, 10, 30, 50, 0xFFFFFFFF}), IDs(&list));
    EXPECT_TRUE(list.IsDirty());
    list.SetRead(20, false); // absent: nothing
    list.SetRead(30, false);
    EXPECT_EQ((std::vector<Uint32>{0, 10, 50, 0xFFFFFFFF}), IDs(&list));

    // a list read in full keeps only the ids it holds; set ids carry a mark
    list.DropUnlisted();
    EXPECT_EQ((std::vector<Uint32>{0, 10, 50, 0xFFFFFFFF}), IDs(&list)) << "new ids are marked";
    // IsRead also marks the id it finds, and DropUnlisted keeps the marked ids and then clears
    // their marks. Asking about 10 and 0xFFFFFFFF is therefore what saves them from the next drop.
    EXPECT_TRUE(list.IsRead(10));
    EXPECT_TRUE(list.IsRead(0xFFFFFFFF));
    EXPECT_FALSE(list.IsRead(11));
    list.DropUnlisted();
    EXPECT_EQ((std::vector<Uint32>{10, 0xFFFFFFFF}), IDs(&list));
    list.DropUnlisted();
    // Nothing was asked for since the last drop, so no id carries a mark any more.
    EXPECT_TRUE(IDs(&list).empty());
}

TEST(NZReadList, GrowsPastItsRoomUpToTheLimitOfARun)
{
    // The list is built directly on this block. Its third argument is the size in bytes, 8 for two
    // ids, so the first id added below already needs more room.
    Uint32* ids = static_cast<Uint32*>(UMemory::New(8));
    ids[0] = 4;
    ids[1] = 8;
    CNZReadList loaded(ids, 2, 8);
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_TRUE(loaded.IsRead(8));
    for (Uint32 id = 100; id < 200; id++)
        loaded.SetRead(id, true);
    EXPECT_EQ(102u, loaded.GetCount());
    EXPECT_TRUE(loaded.IsDirty());
    // Loaded ids start without a mark. 8 got one from IsRead above and the hundred new ids from
    // SetRead, so only 4 goes: 102 becomes 101.
    loaded.DropUnlisted(); // 4 was never asked for
    EXPECT_EQ(101u, loaded.GetCount());

    // a run holds no more ids than this: the file could not be read back
    Uint32* many = static_cast<Uint32*>(UMemory::New(CNZReadList::kMaxIDs * 4));
    // Only even ids, so 1 is missing and would need room in a full list, while 2 is already
    // present.
    for (Uint32 id = 0; id < CNZReadList::kMaxIDs; id++)
        many[id] = id * 2;
    CNZReadList full(many, CNZReadList::kMaxIDs, CNZReadList::kMaxIDs * 4);
    EXPECT_SERROR(full.SetRead(1, true), 1, 11);
    full.SetRead(2, true); // already there: no room needed
    EXPECT_EQ(CNZReadList::kMaxIDs, full.GetCount());
}

} // namespace

/*
 * Exercises the resource file code on three kinds of input: the built data file, small files made
 * in memory by MakeFile, and files driven by custom read procedures. Parsing happens when a file
 * object is made, so damaged bytes must throw there, while reading an item's data can also fail
 * later. The tests also fix the rules of reference counts, the search chain and item numbering. A
 * GetItem is paired with a ReleaseItem or wrapped in a StRezItem, because a held reference changes
 * what purging and replacing may do.
 */
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"

#include "tests/text/RezTestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace rez_test;

namespace {

constexpr Uint32 kTest = FourCC("TEST");

// Constructing the CMemoryRez parses the bytes, so the throw must come from that line. Reaching
// ADD_FAILURE means that the damage was accepted.
void ExpectError(Int16 errClass, Int16 code, const std::vector<Uint8>& bytes)
{
    try {
        CMemoryRez rez(bytes);
        ADD_FAILURE() << "expected " << errClass << "/" << code;
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, errClass);
        EXPECT_EQ(e.code, code);
    }
}

// Copies an item's bytes out while the handle is locked. The length comes from the handle, so zero
// bytes inside the data are kept.
std::string Contents(SHandle h)
{
    StHandleLocker lock(h);
    return std::string(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(h));
}

class BuiltDataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = ReadFile(DataFilePath());
        // An ASSERT in SetUp keeps the test body from running, so a missing file gives this one
        // message and not a string of parse errors.
        ASSERT_GT(bytes.size(), 40u) << "no data file at " << DataFilePath();
    }
    std::vector<Uint8> bytes;
};

TEST_F(BuiltDataFile, HoldsTheItemsTheProgramNames)
{
    CMemoryRez rez(bytes);
    for (Uint32 errClass : {1, 3, 4, 6, 8, 10}) {
        Uint32 size = 0;
        EXPECT_TRUE(URez::GetItemSize(rez.Get(), FourCC("EMSG"), errClass, size)) << errClass;
    }
    for (Uint32 id : {128, 129, 131, 132, 133, 134, 135, 137, 140, 142, 143, 144, 146, 147, 148, 149, 151, 160, 161, 162, 163}) {
        StRezItem item(rez.Get(), FourCC("MSGB"), id, false);
        // The least an item can hold is a 12-byte header and five length bytes, which is five
        // empty strings.
        EXPECT_GE(UMemory::GetHandleSize(item.Get()), 12u + 5) << id;
    }
    // Every sound is a valid, distinct, uncompressed item.
    std::vector<std::string> seen;
    for (Uint32 id = 128; id <= 138; id++) {
        StRezItem item(rez.Get(), FourCC("SOUN"), id, false);
        std::string s = Contents(item.Get());
        ASSERT_GE(s.size(), 32u);
        // Plain char may be signed, so the header is read from unsigned bytes. Otherwise a byte
        // such as 0xFF would enter the sums as -1.
        std::vector<Uint8> b(s.begin(), s.end());
        EXPECT_EQ(s.substr(0, 4), "WFSN");
        EXPECT_EQ(b[4] * 256 + b[5], 1);
        Uint32 channels = b[6], bytesPerSample = b[7], frames = Get32(b, 12), dataSize = Get32(b, 28);
        EXPECT_EQ(Get32(b, 24), 0u);
        EXPECT_GE(Get32(b, 8), 8000u);
        // Widening to 64 bits before adding or multiplying keeps a huge size in the header from
        // wrapping round to a small one that passes.
        EXPECT_LE(32 + Uint64(dataSize), s.size());
        EXPECT_LE(Uint64(channels) * bytesPerSample * frames, dataSize);
        EXPECT_GT(frames, 100u);
        // The whole item is compared with those before it, so the same sound stored under two ids
        // is caught.
        for (const std::string& other : seen)
            EXPECT_NE(other, s) << id;
        seen.push_back(s);
    }
}

// Every alert layout reads as the alert code reads it: five strings inside the
// item, a message, and only "%#s" directives in it (a stray '%' would end the
// formatted text early).
TEST_F(BuiltDataFile, AlertLayoutsAreWellFormed)
{
    CMemoryRez rez(bytes);
    Uint32 index;
    ASSERT_TRUE(URez::FindType(rez.Get(), FourCC("MSGB"), index));
    for (const SRezItem& entry : rez.Get()->types[index].table->items) {
        StRezItem item(rez.Get(), FourCC("MSGB"), entry.id, false);
        std::string s = Contents(item.Get());
        ASSERT_GE(s.size(), 12u) << entry.id;
        std::vector<std::string> strings;
        size_t pos = 12;
        for (int i = 0; i < 5; i++) {
            // These have to be ASSERTs: the next read uses pos and n, and going on after a failure
            // would index outside the string.
            ASSERT_LT(pos, s.size()) << entry.id;
            size_t n = Uint8(s[pos]);
            ASSERT_LE(pos + 1 + n, s.size()) << entry.id;
            strings.push_back(s.substr(pos + 1, n));
            pos += 1 + n;
        }
        // The fifth string must end exactly where the item does, so stray bytes after it are an
        // error too.
        EXPECT_EQ(pos, s.size()) << entry.id;
        EXPECT_FALSE(strings[0].empty()) << entry.id;
        const std::string& message = strings[1];
        EXPECT_FALSE(message.empty()) << entry.id;
        // The search resumes 3 characters on, just after a "%#s". In "%#s and %d" the second hit
        // is "%d", which fails the comparison.
        for (size_t p = message.find('%'); p != std::string::npos; p = message.find('%', p + 3))
            EXPECT_EQ(message.substr(p, 3), "%#s") << entry.id;
        if (strings[3].empty()) {
            EXPECT_TRUE(strings[4].empty()) << entry.id << ": a third button needs a second";
        }
        EXPECT_EQ(message.find('\n'), std::string::npos) << entry.id << ": line ends are CR";
    }
    // Curly quotes from the UTF-8 sources arrive as Mac Roman 0xD2 and 0xD3.
    StRezItem resume(rez.Get(), FourCC("MSGB"), 133, false);
    std::string s = Contents(resume.Get());
    EXPECT_NE(s.find("\xD2%#s\xD3"), std::string::npos);
}

TEST_F(BuiltDataFile, DamagedCopiesFailWithTheirErrors)
{
    // The map lies behind the data, so cutting the file in half loses it while the header stays
    // readable.
    std::vector<Uint8> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    ExpectError(kErrorClassResource, kErrorRezBadMap, truncated);

    std::vector<Uint8> badMagic = bytes;
    badMagic[0] = 'X';
    ExpectError(kErrorClassGeneral, kErrorBadFormat, badMagic);

    std::vector<Uint8> badVersion = bytes;
    badVersion[5] = 2;
    ExpectError(kErrorClassGeneral, kErrorBadVersion, badVersion);

    std::vector<Uint8> badMap = bytes;
    Uint32 dataSize = Get32(bytes, 28);
    // The map starts after the 32-byte header and the data, at 32 + dataSize. This overwrites its
    // first word.
    Set32(badMap, 32 + dataSize, 31 + dataSize);
    ExpectError(kErrorClassResource, kErrorRezBadMap, badMap);

    std::vector<Uint8> tooManyTypes = bytes;
    Set32(tooManyTypes, 32 + dataSize + 4, 0x10000000);
    ExpectError(kErrorClassResource, kErrorRezBadMap, tooManyTypes);

    std::vector<Uint8> itemOutside = bytes;
    // From the map's start, 8 bytes of map header and 8 of the first type's header come before the
    // first entry, whose offset is 12 bytes in. Offsets count from the start of the file, so
    // dataSize + 32 is the first byte after the data.
    Set32(itemOutside, 32 + dataSize + 8 + 8 + 12, dataSize + 32); // first entry's offset
    ExpectError(kErrorClassResource, kErrorRezBadMap, itemOutside);

    CMemoryRez rez(bytes);
    try {
        // The last argument chooses how a missing item is reported: false throws, true returns
        // null. The two calls after the try block check the second way, for an unknown id and for
        // an unknown type.
        URez::GetItem(rez.Get(), FourCC("MSGB"), 9999, false);
        ADD_FAILURE() << "missing item found";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassResource);
        EXPECT_EQ(e.code, kErrorRezItemNotFound);
    }
    EXPECT_EQ(URez::GetItem(rez.Get(), FourCC("MSGB"), 9999, true), nullptr);
    EXPECT_EQ(URez::GetItem(rez.Get(), FourCC("NONE"), 128, true), nullptr);
}

TEST(URez, SizesAtTheEdges)
{
    // No bytes at all make a new, empty file, already marked as changed. One to 39 bytes are a
    // damaged file instead, since the header and an empty map take 32 + 8 = 40.
    CMemoryRez empty(std::vector<Uint8>{});
    EXPECT_TRUE(empty.Get()->changed);
    EXPECT_EQ(URez::GetItem(empty.Get(), kTest, 1, true), nullptr);

    for (size_t n : {1, 20, 39})
        ExpectError(kErrorClassResource, kErrorRezBadMap, std::vector<Uint8>(n, 0));

    std::vector<Uint8> zeroMap = MakeFile({});
    Set32(zeroMap, 24, 4);
    ExpectError(kErrorClassResource, kErrorRezBadMap, zeroMap);

    // Zero is not allowed as an item id or as a type, even when the rest of the file is well
    // formed.
    ExpectError(kErrorClassResource, kErrorRezBadMap, MakeFile({{kTest, 0, "x"}}));
    ExpectError(kErrorClassResource, kErrorRezBadMap, MakeFile({{0, 5, "x"}}));

    CMemoryRez ok(MakeFile({{kTest, 7, ""}}));
    // An item without data is still an item: it loads as a handle of size 0 and does not count as
    // missing.
    SHandle h = URez::GetItem(ok.Get(), kTest, 7, false);
    EXPECT_EQ(UMemory::GetHandleSize(h), 0u);
    URez::ReleaseItem(ok.Get(), kTest, 7);
}

TEST(URez, LaterDuplicateWinsAndTypesAreSorted)
{
    // The items are given out of order on purpose. Types are compared unsigned, so 0xF0000000
    // comes after "ZZZZ"; as a signed number it would be negative and sort first.
    CMemoryRez rez(MakeFile({{FourCC("ZZZZ"), 3, "last type"}, {kTest, 5, "first"}, {kTest, 2, "two"}, {kTest, 5, "second"},
                             {0xF0000000u, 1, "high bit type"}}));
    StRezItem five(rez.Get(), kTest, 5, false);
    EXPECT_EQ(Contents(five.Get()), "second");
    StRezItem high(rez.Get(), 0xF0000000u, 1, false);
    EXPECT_EQ(Contents(high.Get()), "high bit type");
    ASSERT_EQ(rez.Get()->types.size(), 3u);
    EXPECT_EQ(rez.Get()->types[0].type, kTest);
    EXPECT_EQ(rez.Get()->types[2].type, 0xF0000000u);
    // The 99 shows that index is set even when the search fails. It then holds the place where the
    // item would go: with ids 2 and 5 in the table, 3 belongs at 1.
    Uint32 index = 99;
    EXPECT_FALSE(URez::FindItem(rez.Get()->types[0].table, 3, index));
    EXPECT_EQ(index, 1u); // between 2 and 5
    EXPECT_FALSE(URez::FindType(rez.Get(), 0, index));
}

// A reader whose file has been cut after the map was read.
struct SShortReader {
    SRezMemory memory;
    Uint32 cutAt;
};

// Reads everything, then reports only the part before the cut. With cutAt at 82, a read of 100
// bytes at 32 reports 50, and a read that starts at or after the cut reports 0.
Uint32 ShortRead(void* object, Uint32 offset, void* buffer, Uint32 count)
{
    SShortReader* r = static_cast<SShortReader*>(object);
    Uint32 got = URez::MemoryRead(&r->memory, offset, buffer, count);
    if (offset + got > r->cutAt)
        got = offset >= r->cutAt ? 0 : r->cutAt - offset;
    return got;
}

Uint32 ShortGetSize(void* object)
{
    return static_cast<SShortReader*>(object)->memory.size;
}

TEST(URez, ShortItemReadFailsInsteadOfHandingOutGarbage)
{
    std::vector<Uint8> bytes = MakeFile({{kTest, 1, std::string(100, 'a')}});
    // The cut starts at the highest offset so that the map can be read whole; it is lowered only
    // once the file object exists. The file keeps a pointer to reader, which therefore has to
    // outlive it.
    SShortReader reader{{bytes.data(), Uint32(bytes.size())}, 0xFFFFFFFF};
    SRezFile* file = URez::NewFromProcs(ShortRead, nullptr, ShortGetSize, nullptr, nullptr, &reader, false);
    reader.cutAt = 32 + 50;
    try {
        URez::GetItem(file, kTest, 1, false);
        ADD_FAILURE() << "short read accepted";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassResource);
        EXPECT_EQ(e.code, kErrorRezBadMap);
    }
    // With the cut lifted the same item must load in full, so the failed read may not leave
    // partial data behind as if it were loaded.
    reader.cutAt = 0xFFFFFFFF;
    SHandle h = URez::GetItem(file, kTest, 1, false);
    EXPECT_EQ(Contents(h), std::string(100, 'a'));
    URez::ReleaseItem(file, kTest, 1);
    URez::Dispose(file);

    // Without a read procedure a file can still be filled through AddItem. Only fetching data that
    // would have to be read, here 10 bytes, fails.
    SRezFile* noRead = URez::NewFromProcs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    SRezItem item;
    item.id = 4;
    item.size = 10;
    item.offset = 32;
    URez::AddItem(noRead, kTest, item, false);
    try {
        URez::GetItem(noRead, kTest, 4, false);
        ADD_FAILURE();
    } catch (const SError& e) {
        EXPECT_EQ(e.code, kErrorRezNoReadProc);
    }
    URez::Dispose(noRead);
}

TEST(URez, ReferencesMakeDataPurgeableOnlyWhenUnused)
{
    CMemoryRez rez(MakeFile({{kTest, 1, "hello"}}));
    // Both calls return the same handle and the count goes to 2. The first release leaves 1, so
    // the purge has no effect, and the second leaves 0, which allows it.
    SHandle a = URez::GetItem(rez.Get(), kTest, 1, false);
    SHandle b = URez::GetItem(rez.Get(), kTest, 1, false);
    EXPECT_EQ(a, b);
    URez::ReleaseItem(rez.Get(), kTest, 1);
    UMemory::Purge(a);
    EXPECT_EQ(Contents(a), "hello"); // still in use: not purgeable
    URez::ReleaseItem(rez.Get(), kTest, 1);
    // The count must stay at 0 here. If it wrapped below zero, the item would look as if it were
    // in use.
    URez::ReleaseItem(rez.Get(), kTest, 1); // one too many: no effect
    UMemory::Purge(a);
    SHandle c = URez::GetItem(rez.Get(), kTest, 1, false);
    EXPECT_EQ(Contents(c), "hello"); // read again after the purge
    URez::ReleaseItem(rez.Get(), kTest, 1);
    URez::ReleaseItem(rez.Get(), kTest, 99); // unknown: nothing
    URez::ReleaseItem(nullptr, kTest, 1);
}

TEST(URez, SearchChainOrderAndLoadItem)
{
    // The second argument puts the file in the search chain, where files are searched in the order
    // in which they were added.
    CMemoryRez first(MakeFile({{kTest, 1, "first"}, {kTest, 2, "only first"}}), true);
    CMemoryRez second(MakeFile({{kTest, 1, "second"}, {kTest, 3, "only second"}}), true);
    EXPECT_EQ(URez::FindFileWithItem(kTest, 1), first.Get());
    EXPECT_EQ(URez::FindFileWithItem(kTest, 3), second.Get());
    EXPECT_EQ(URez::FindFileWithItem(kTest, 4), nullptr);

    // The reference holds one item at a time. Loading another releases the one before, and a
    // failed load leaves it empty, so both counts are back at 0 without any ReleaseItem here.
    SRezItemRef ref;
    EXPECT_EQ(Contents(URez::LoadItem(ref, kTest, 1)), "first");
    EXPECT_EQ(ref.file, first.Get());
    EXPECT_EQ(Contents(URez::LoadItem(ref, kTest, 3)), "only second");
    EXPECT_EQ(URez::LoadItem(ref, kTest, 77), nullptr);
    EXPECT_EQ(ref.file, nullptr);
    EXPECT_EQ(first.Get()->types[0].table->items[0].refCount, 0u);
    EXPECT_EQ(second.Get()->types[0].table->items[1].refCount, 0u);

    URez::AddToSearchChain(first.Get()); // moves to the end
    EXPECT_EQ(URez::FindFileWithItem(kTest, 1), second.Get());
}

TEST(URez, AddItemNumbersAndRefusesChangesInUse)
{
    SRezFile* file = URez::NewFromProcs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    SRezItem item;
    item.id = 1;
    EXPECT_EQ(URez::AddItem(file, kTest, item, false), 1u);
    // Id 0 asks AddItem to choose the number, and the return value tells which one it took: after
    // 1 come 2 and 3.
    item.id = 0;
    EXPECT_EQ(URez::AddItem(file, kTest, item, false), 2u);
    EXPECT_EQ(URez::AddItem(file, kTest, item, false), 3u);
    item.id = 2;
    try {
        URez::AddItem(file, kTest, item, false);
        ADD_FAILURE();
    } catch (const SError& e) {
        EXPECT_EQ(e.code, kErrorRezItemExists);
    }
    // Holding a reference blocks even a permitted replacement, since the caller still has the old
    // handle. After the release the same call succeeds.
    URez::GetItem(file, kTest, 2, false);
    try {
        URez::AddItem(file, kTest, item, true);
        ADD_FAILURE();
    } catch (const SError& e) {
        EXPECT_EQ(e.code, kErrorRezItemLoaded);
    }
    URez::ReleaseItem(file, kTest, 2);
    EXPECT_EQ(URez::AddItem(file, kTest, item, true), 2u);
    file->lastId = 0xFFFFFFFFu;
    item.id = 0;
    EXPECT_EQ(URez::AddItem(file, kTest, item, false), 4u); // wraps to 1, skips the taken ids
    // The return value is the number of items removed, here ids 1 to 4.
    EXPECT_EQ(URez::EmptyItemTable(file->types[0].table), 4u);
    URez::Dispose(file);
}

} // namespace

namespace {

TEST(URezFile, OpensTheDataFileBesideTheProgram)
{
    // The doubled slash is deliberate: an empty path part must not keep the file from being found.
    constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    EXPECT_EQ(URez::FindFileWithItem(FourCC("SOUN"), 128), file);
    {
        StRezItem item(file, FourCC("MSGB"), 142, false);
        std::string s = Contents(item.Get());
        // After the 12-byte header come length 13 and the title, length 3 and the message, and
        // three empty strings: 14 + 4 + 3 = 21 bytes. The explicit length is needed because the
        // constructor would otherwise stop at the first zero.
        EXPECT_EQ(s.substr(12), std::string("\x0D" "Network Error\x03%#s\0\0\0", 21));
    }
    URez::Close(file);
    EXPECT_EQ(URez::FindFileWithItem(FourCC("SOUN"), 128), nullptr);

    constexpr CPstr missing = "Data/nothing.dat"_pstr;
    EXPECT_THROW(URez::OpenFromPath(missing), SError);
    constexpr CPstr escape = "../Data/x.dat"_pstr;
    try {
        URez::OpenFromPath(escape);
        ADD_FAILURE();
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassFile);
    }
    // Neither failed open may leave an entry behind, and Close has removed the one that succeeded.
    EXPECT_EQ(URez::GetSearchChain(), nullptr);
}

} // namespace

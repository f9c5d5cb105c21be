/*
 * Builds small folder trees on disk and compares what UFileSys::GetListing reports with what was
 * written. A listing is one block: a four-byte count, then variable-length entries that
 * GetListingItem walks by moving an offset which starts at 0. ReadListing turns that walk into a
 * map by name, so the tests do not depend on the order of the entries. The last test leaves the
 * disk alone and converts fixed Unix times to stamps.
 */
#include "FileTestSupport.h"
#include "framework/base/UDateTime.h"

#include <map>

namespace {

struct Item {
    Uint32 type = 0, creator = 0, size = 0, reserved = 0;
    SDateStamp created, modified;
};

// Walks from offset 0 until GetListingItem answers false. Entries with the same name would
// collapse into one, so the map's size is worth comparing with the stored count.
std::map<std::string, Item> ReadListing(SHandle listing)
{
    std::map<std::string, Item> items;
    Uint32 offset = 0;
    Uint8 name[256];
    Item it;
    while (UFileSys::GetListingItem(listing, offset, name, &it.type, &it.creator, &it.size, &it.created,
                                    &it.modified, &it.reserved))
        items[Str(name)] = it;
    return items;
}

class Listing : public TempFolderTest {};

TEST_F(Listing, EntriesCarryTypeSizeAndDates)
{
    WriteFile(Path("photo.JPG"), std::string(1234, 'p'));
    WriteFile(Path("notes.readme"), "n");
    fs::create_directory(Path("sub"));
    for (const char* n : {"sub/1", "sub/2", "sub/.hidden"})
        WriteFile(Path(n), "");
    // Set after the contents are written, since writing the file again would renew its
    // modification time.
    fs::last_write_time(Path("photo.JPG"), fs::file_time_type::clock::now() - std::chrono::hours(48));

    StFileRef folder(RefTo(root));
    StHandle listing(UFileSys::GetListing(folder.Get(), 0));
    ASSERT_TRUE(listing.Get());
    EXPECT_EQ(UMemory::ReadLongAt(listing.Get(), 0), 3u);
    auto items = ReadListing(listing.Get());
    // Checked before the lookups because operator[] adds a zeroed Item for a name that is absent,
    // which would satisfy the comparisons with 0.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items["photo.JPG"].type, FourCC("JPEG"));
    EXPECT_EQ(items["photo.JPG"].creator, FourCC("GKON"));
    EXPECT_EQ(items["photo.JPG"].size, 1234u);
    EXPECT_EQ(items["photo.JPG"].reserved, 0u);
    // An unknown extension falls back to BINA and dosa, while the upper-case "JPG" above is still
    // recognised.
    EXPECT_EQ(items["notes.readme"].type, FourCC("BINA"));
    EXPECT_EQ(items["notes.readme"].creator, FourCC("dosa"));
    EXPECT_EQ(items["sub"].type, FourCC("fldr"));
    EXPECT_EQ(items["sub"].creator, 0u);
    EXPECT_EQ(items["sub"].size, 3u);   // hidden items count

    // two days older than the others, in the protocol's date form
    SDateStamp now;
    UFileSys::FileTimeToStamp(std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count(), 0, now);
    const SDateStamp& m = items["photo.JPG"].modified;
    // counted with real year lengths: just after a leap year the two stamps
    // lie in years of different lengths
    Int64 age = UDateTime::StampDifference(now, m);
    // The expected age is 48 hours, 172800 seconds. An hour either way leaves room for a slow run
    // and for dropped fractions of a second.
    EXPECT_GT(age, 47 * 3600);
    EXPECT_LT(age, 49 * 3600);
}

TEST_F(Listing, EntrySizesAndOffsets)
{
    WriteFile(Path("a"), "");
    StFileRef folder(RefTo(root));
    StHandle one(UFileSys::GetListing(folder.Get(), 0));
    // The sizes here fit 37 bytes plus the name, rounded up to a multiple of four: one letter
    // gives 38 and so 40, three give exactly 40, four give 41 and so 44. The count adds 4 in
    // front.
    EXPECT_EQ(UMemory::GetHandleSize(one.Get()), 4u + 40u);
    Uint32 offset = 0;
    // Every output may be null, and the offset still advances. The first step also passes the
    // count, so it lands on 4 + 40 = 44, the end of this block.
    EXPECT_TRUE(UFileSys::GetListingItem(one.Get(), offset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr));
    EXPECT_EQ(offset, 44u);
    EXPECT_FALSE(UFileSys::GetListingItem(one.Get(), offset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr));
    // Removed first so that the next listing again holds a single entry and its size can be read
    // off directly.
    fs::remove(Path("a"));
    WriteFile(Path("abc"), "");
    StHandle three(UFileSys::GetListing(folder.Get(), 0));
    EXPECT_EQ(UMemory::GetHandleSize(three.Get()), 44u);
    fs::remove(Path("abc"));
    WriteFile(Path("abcd"), "");
    StHandle four(UFileSys::GetListing(folder.Get(), 0));
    EXPECT_EQ(UMemory::GetHandleSize(four.Get()), 48u);

    // a damaged handle answers false rather than reading past it
    UMemory::SetHandleSize(four.Get(), 40);
    offset = 0;
    EXPECT_FALSE(UFileSys::GetListingItem(four.Get(), offset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr));
    EXPECT_FALSE(UFileSys::GetListingItem(nullptr, offset, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr));
}

TEST_F(Listing, EmptyMissingAndFileFolders)
{
    fs::create_directory(Path("empty"));
    StFileRef empty(RefTo(Path("empty")));
    // An empty folder gives null, not a block with a count of 0, so a null result is no sign of
    // failure; failures throw.
    EXPECT_EQ(UFileSys::GetListing(empty.Get(), 0), nullptr);
    StFileRef missing(RefTo(Path("missing")));
    EXPECT_SERROR(UFileSys::GetListing(missing.Get(), 0), 4, 103);
    WriteFile(Path("file"), "");
    StFileRef file(RefTo(Path("file")));
    EXPECT_THROW(UFileSys::GetListing(file.Get(), 0), SError);
    EXPECT_SERROR(UFileSys::GetListing(nullptr, 0), 1, 2);
}

TEST_F(Listing, ShortcutsFollowedUnlessKept)
{
    fs::create_directory(Path("dir"));
    WriteFile(Path("dir/t.txt"), "12345");
    fs::create_directory(Path("list"));
    fs::create_symlink(Path("dir/t.txt"), Path("list/file.lnk"));
    fs::create_symlink(Path("dir"), Path("list/folder.lnk"));
    fs::create_symlink(Path("dir/deleted"), Path("list/dead.lnk"));
    StFileRef folder(RefTo(Path("list")));

    StHandle followed(UFileSys::GetListing(folder.Get(), 0));
    // A followed link keeps its own name but takes type, creator and size from its target:
    // "file.lnk" is TEXT with 5 bytes because it leads to t.txt. A link without a target stays an
    // alis of size 0.
    auto items = ReadListing(followed.Get());
    EXPECT_EQ(items["file.lnk"].type, FourCC("TEXT"));
    EXPECT_EQ(items["file.lnk"].creator, FourCC("ttxt"));
    EXPECT_EQ(items["file.lnk"].size, 5u);
    EXPECT_EQ(items["folder.lnk"].type, FourCC("fldr"));
    EXPECT_EQ(items["folder.lnk"].size, 1u);
    EXPECT_EQ(items["dead.lnk"].type, FourCC("alis"));
    EXPECT_EQ(items["dead.lnk"].size, 0u);

    StHandle kept(UFileSys::GetListing(folder.Get(), kListing_KeepShortcuts));
    items = ReadListing(kept.Get());
    EXPECT_EQ(items["file.lnk"].type, FourCC("alis"));
    EXPECT_EQ(items["folder.lnk"].type, FourCC("alis"));
}

TEST_F(Listing, LongestSubpathAndItemCounts)
{
    fs::create_directories(Path("top/.cache"));
    WriteFile(Path("top/.cache/0123456789"), "");
    StFileRef top(RefTo(Path("top")));
    // Measured from below the folder, with the slashes and hidden items included: "/.cache" is 7
    // and "/0123456789" is 11.
    EXPECT_EQ(UFileSys::GetLongestSubpath(top.Get()), 7u + 11u);
    // Counts direct children only: .cache is one item and the file inside it is not added.
    EXPECT_EQ(UFileSys::CountFolderItems(root.data(), Uint32(root.size()), "top", 3), 1u);
    EXPECT_THROW(UFileSys::CountFolderItems(root.data(), Uint32(root.size()), "nope", 4), SError);
}

TEST(FileTime, StampsCountSecondsFromTheFirstOfJanuary)
{
    // Seconds run from midnight UTC on 1 January of the stamp's year. 1 March 2004 is 31 + 29 = 60
    // days, 60 * 86400 = 5184000; in 2003 it is 59 days, 5097600. Nanoseconds become whole
    // milliseconds, 250000000 giving 250.
    struct Case { Int64 unix; Uint32 nanos; Uint16 year, ms; Uint32 seconds; } cases[] = {
        {1078099200, 0, 2004, 0, 5184000},          // 1 March 2004, leap year
        {1046476800, 0, 2003, 0, 5097600},          // 1 March 2003
        {1072915199, 0, 2003, 0, 31535999},         // 31 December 2003 23:59:59
        {1072915200, 250000000, 2004, 250, 0},      // 1 January 2004, a quarter second in
        {951782400, 0, 2000, 0, 5097600},           // 29 February 2000
        {0, 0, 1970, 0, 0},
    };
    for (const Case& c : cases) {
        SDateStamp s;
        UFileSys::FileTimeToStamp(c.unix, c.nanos, s);
        EXPECT_EQ(s.year, c.year) << c.unix;
        EXPECT_EQ(s.msecs, c.ms) << c.unix;
        EXPECT_EQ(s.seconds, c.seconds) << c.unix;
    }
}

} // namespace

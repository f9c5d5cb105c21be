/*
 * Checks how listings are cached under the bytes of a path, and how the path object compares those
 * bytes. Listings carry a marker number in field 200, so a lookup shows which add it came from.
 * Adding moves the data out of the caller's object, which the caller still has to dispose. A
 * lookup gives nullptr for a path that is unknown, expired or pushed out.
 */
#include "client/app/CMyCacheList.h"
#include "client/app/CMyPathData.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

UFieldData* Listing(Uint32 marker)
{
    UFieldData* l = UFieldData::New();
    UFieldData::AddInteger(l, 200, marker);
    return l;
}

// Data points into bytes and is valid only while the Key lives. A temporary such as Key(i) lasts
// to the end of the statement's full expression, long enough for the call it is passed to.
struct Key {
    std::string bytes;
    explicit Key(int i) : bytes("\0\1\0\0\3f" + std::to_string(100 + i)) {}
    const void* Data() const { return bytes.data(); }
    Uint32 Size() const { return Uint32(bytes.size()); }
};

} // namespace

TEST(CacheListTest, AtMost30PerKindTheFirstAddedGoesFirst)
{
    CMyCacheList cache;
    for (int i = 0; i < 30; i++) {
        UFieldData* l = Listing(i);
        cache.AddFileList(Key(i).Data(), Key(i).Size(), l);
        EXPECT_EQ(0u, UFieldData::GetFieldCount(l)); // the cache took the data
        UFieldData::Dispose(l);
    }
    // refreshing the first keeps its place
    UFieldData* l = Listing(1000);
    // Key 0 now has the newest data but is still first in order, so the 31st key below pushes it
    // out and not key 1.
    cache.AddFileList(Key(0).Data(), Key(0).Size(), l);
    UFieldData::Dispose(l);
    EXPECT_EQ(1000u, UFieldData::GetInteger(cache.GetFileList(Key(0).Data(), Key(0).Size()), 200));
    EXPECT_EQ(30u, cache.GetCount(CMyCacheList::kFiles));

    l = Listing(30);
    cache.AddFileList(Key(30).Data(), Key(30).Size(), l);
    UFieldData::Dispose(l);
    EXPECT_EQ(30u, cache.GetCount(CMyCacheList::kFiles));
    EXPECT_EQ(nullptr, cache.GetFileList(Key(0).Data(), Key(0).Size()));
    EXPECT_EQ(30u, UFieldData::GetInteger(cache.GetFileList(Key(30).Data(), Key(30).Size()), 200));
    EXPECT_EQ(1u, UFieldData::GetInteger(cache.GetFileList(Key(1).Data(), Key(1).Size()), 200));

    // kinds are separate, and the root is a key of its own
    EXPECT_EQ(nullptr, cache.GetNewsCatList(Key(1).Data(), Key(1).Size()));
    l = Listing(7);
    cache.AddArticleList(nullptr, 0, l);
    UFieldData::Dispose(l);
    EXPECT_EQ(7u, UFieldData::GetInteger(cache.GetArticleList(nullptr, 0), 200));
    cache.Clear();
    EXPECT_EQ(0u, cache.GetCount(CMyCacheList::kFiles));
    EXPECT_EQ(nullptr, cache.GetArticleList(nullptr, 0));
}

TEST(CacheListTest, ExpiredListingsYieldNothingUntilAddedAgain)
{
    CMyCacheList cache;
    Key k(5);
    // The result tells whether there was a listing to expire; nothing is cached yet.
    EXPECT_FALSE(cache.ExpireNewsCatList(k.Data(), k.Size()));
    UFieldData* l = Listing(1);
    cache.AddNewsCatList(k.Data(), k.Size(), l);
    EXPECT_TRUE(cache.ExpireNewsCatList(k.Data(), k.Size()));
    EXPECT_EQ(nullptr, cache.GetNewsCatList(k.Data(), k.Size()));
    // The add emptied l, so it can be filled again and field 200 holds just the 2.
    UFieldData::AddInteger(l, 200, 2);
    cache.AddNewsCatList(k.Data(), k.Size(), l);
    UFieldData::Dispose(l);
    EXPECT_EQ(2u, UFieldData::GetInteger(cache.GetNewsCatList(k.Data(), k.Size()), 200));

    // same sum and length, other bytes: another key
    std::string a = "ab", b = "ba";
    l = Listing(3);
    cache.AddFileList(a.data(), 2, l);
    UFieldData::Dispose(l);
    // 97 + 98 is 195 either way, so matching on sum and size alone would return the wrong listing.
    EXPECT_EQ(nullptr, cache.GetFileList(b.data(), 2));
    EXPECT_FALSE(cache.ExpireFileList(b.data(), 2));
}

TEST(PathDataTest, TakesOverTheBytesAndComparesThem)
{
    CMyPathData path(UMemory::NewCopy("\x01\x02\x03", 3), 3, 0);
    // The sum is the plain total of the bytes, 1 + 2 + 3. The blocks from NewCopy are not freed
    // here because the path object takes them.
    EXPECT_EQ(6u, path.GetSum());
    EXPECT_TRUE(path.IsSamePath("\x01\x02\x03", 3));
    EXPECT_FALSE(path.IsSamePath("\x01\x02\x04", 3));
    EXPECT_FALSE(path.IsSamePath("\x01\x02", 2));
    path.SetPath(UMemory::NewCopy("\x05", 1), 1, 0);
    EXPECT_EQ(5u, path.GetSum());
    path.SetPath(nullptr, 0, 0);
    EXPECT_TRUE(path.IsSamePath(nullptr, 0));
    EXPECT_EQ(0u, path.GetSum());
}

/*
 * Checks the functions that build, take apart, clean and compare paths in their binary form. Such
 * a path starts with a 16-bit level count, high byte first; each level then has two reserved
 * bytes, a length byte and the name. Many cases pass a count or length that claims more than the
 * given size holds, and the functions must then stop at the last complete level. Functions that
 * make a new block return it with its size, and the caller disposes of it.
 */
#include "framework/net/UPathData.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<Uint8> Bytes;

// Returns just the bytes written, so a result of 0 shows as an empty vector.
Bytes FromText(const std::string& text, Uint32 capacity = 4096)
{
    Bytes out(capacity);
    Uint32 n = UPathData::MakeFromText(text.data(), Uint32(text.size()), out.data(), capacity);
    out.resize(n);
    return out;
}

// Takes the block a call makes; the call gives the size through its argument.
template <typename F>
Bytes Take(F call)
{
    Uint32 size = 0;
    void* block = call(size);
    Bytes b;
    if (block)
        b.assign(static_cast<Uint8*>(block), static_cast<Uint8*>(block) + size);
    // The bytes have been copied by now, so the block can go; a null block leaves the result
    // empty.
    UMemory::Dispose(block);
    return b;
}

TEST(UPathData, FromText)
{
    struct Case {
        std::string text;
        Bytes expected;
    };
    // Slashes at either end add nothing, but one doubled in the middle makes a level with an empty
    // name. A ".." is dropped without removing the level before it, so "a/../b" gives a and b,
    // while "." stays as a name.
    const Case cases[] = {
        {"/a/b/", {0, 2, 0, 0, 1, 'a', 0, 0, 1, 'b'}},
        {"a/../b", {0, 2, 0, 0, 1, 'a', 0, 0, 1, 'b'}},
        {"..", {0, 0}},
        {"a//b", {0, 3, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 1, 'b'}},
        {"./x", {0, 2, 0, 0, 1, '.', 0, 0, 1, 'x'}},
        {"///", {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromText(c.text), c.expected) << c.text;

    Bytes buffer(8);
    // The path "a" takes 2 + 3 + 1 = 6 bytes, so a capacity of 5 gives 0.
    EXPECT_EQ(UPathData::MakeFromText("a", 1, buffer.data(), 5), 0u);
    EXPECT_EQ(UPathData::MakeFromText(nullptr, 1, buffer.data(), 8), 0u);
    EXPECT_EQ(UPathData::MakeFromText("a", 0, buffer.data(), 8), 0u);
}

// A name is cut to 255 because its length is one byte. The cut path takes 2 + 3 + 255 = 260 bytes,
// yet a capacity of 262 is too small, as the room is measured for all 300 letters.
TEST(UPathData, LongNamesAreCutAndFullBuffersStop)
{
    const Bytes path = FromText(std::string(300, 'n'));
    ASSERT_EQ(path.size(), 2u + 3 + 255);
    EXPECT_EQ(path[1], 1);
    EXPECT_EQ(path[4], 255);

    // Room for "ab" (2 + 5) but not for "cd" as well.
    EXPECT_EQ(FromText("ab/cd", 11), (Bytes{0, 1, 0, 0, 2, 'a', 'b'}));
    // Two levels of 3 + 2 bytes after the count make exactly 12.
    EXPECT_EQ(FromText("ab/cd", 12).size(), 12u);
    // The whole name must fit before it is cut.
    EXPECT_EQ(FromText(std::string(300, 'n'), 262), (Bytes{0, 0}));
}

TEST(UPathData, AppendName)
{
    constexpr CPstr x = "x"_pstr, y = "y"_pstr, empty = ""_pstr;
    // Starts at a value no call would give, so that the reset to 0 on failure can be seen.
    Uint32 size = 99;
    // A null path stands for the root, so the result has this one level.
    Bytes one = Take([&](Uint32& n) { return UPathData::AppendName(nullptr, 0, x, n); });
    EXPECT_EQ(one, (Bytes{0, 1, 0, 0, 1, 'x'}));
    Bytes two = Take([&](Uint32& n) { return UPathData::AppendName(one.data(), Uint32(one.size()), y, n); });
    EXPECT_EQ(two, (Bytes{0, 2, 0, 0, 1, 'x', 0, 0, 1, 'y'}));
    EXPECT_EQ(UPathData::AppendName(one.data(), 6, empty, size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(UPathData::AppendName(one.data(), 6, nullptr, size), nullptr);
}

TEST(UPathData, ParentAndLevelOffsetStayInsideTheSize)
{
    const Bytes two = {0, 2, 0, 0, 1, 'x', 0, 0, 1, 'y'};
    Uint32 size = 0;
    EXPECT_EQ(Take([&](Uint32& n) { return UPathData::GetParent(two.data(), 10, n); }), (Bytes{0, 1, 0, 0, 1, 'x'}));
    const Bytes one = {0, 1, 0, 0, 1, 'x'};
    // The parent of a single level is the root, which is returned as null and not as a path with a
    // count of 0.
    EXPECT_EQ(UPathData::GetParent(one.data(), 6, size), nullptr);
    EXPECT_EQ(UPathData::GetParent(nullptr, 10, size), nullptr);

    // Counts that claim more than the bytes hold.
    const Bytes lying = {0xFF, 0xFF, 0, 0, 1, 'x', 0, 0, 9, 'y'};
    // The count says 65535 and the second name claims 9 bytes where 1 is left. Only x is complete,
    // so the path is treated as having one level and has no parent block.
    EXPECT_EQ(UPathData::GetParent(lying.data(), Uint32(lying.size()), size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(UPathData::GetLevelOffset(lying.data(), Uint32(lying.size()), 5), 6u);

    // Level 0 starts after the count at 2, and x takes 3 + 1 bytes, so the next offset is 6 and
    // the end is 10. A level past the end gives the end.
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 10, 0), 2u);
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 10, 1), 6u);
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 10, 2), 10u);
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 10, 9), 10u);
    // With one byte missing y is incomplete, so the offset stays where y begins.
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 9, 2), 6u);
    EXPECT_EQ(UPathData::GetLevelOffset(two.data(), 1, 2), 0u);
    EXPECT_EQ(UPathData::GetLevelOffset(nullptr, 10, 2), 0u);
}

TEST(UPathData, LastName)
{
    const Bytes two = {0, 2, 0, 0, 1, 'x', 0, 7, 2, 'y', 'z'};
    char name[8] = {};
    Uint16 reserved = 0;
    const Uint8* position = nullptr;
    EXPECT_EQ(UPathData::GetLastName(two.data(), 11, name, 8, &reserved, &position), 2u);
    EXPECT_EQ(std::string(name, 2), "yz");
    EXPECT_EQ(reserved, 7);
    // The position is that of the length byte, not of the first letter.
    EXPECT_EQ(position, two.data() + 8);
    EXPECT_EQ(UPathData::GetLastName(two.data(), 11, name, 1), 1u);

    // The count promises a third level that is not there. The result is 0 instead of the last name
    // present, and the position is set to null.
    const Bytes three = {0, 3, 0, 0, 1, 'x', 0, 0, 1, 'y'};
    EXPECT_EQ(UPathData::GetLastName(three.data(), 10, name, 8, nullptr, &position), 0u);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(UPathData::GetLastName(two.data(), 10, name, 8), 0u); // last level cut off
    EXPECT_EQ(UPathData::GetLastName(two.data(), 5, name, 8), 0u);
    const Bytes none = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(UPathData::GetLastName(none.data(), 6, name, 8), 0u);
}

} // namespace

namespace {

TEST(UPathData, MakeValidNames)
{
    // Names are cleaned in place and each bad character is replaced by one '-', so lengths and the
    // total size stay the same. A name of only dots is replaced too.
    Bytes path = {0, 3, 0, 0, 3, 'a', ':', 'b', 0, 0, 2, '.', '.', 0, 0, 2, 'o', 'k'};
    EXPECT_EQ(UPathData::MakeValidNames(path.data(), Uint32(path.size())), path.size());
    EXPECT_EQ(path, (Bytes{0, 3, 0, 0, 3, 'a', '-', 'b', 0, 0, 2, '-', '-', 0, 0, 2, 'o', 'k'}));

    // A count that claims more: the levels that are there are still cleaned.
    Bytes lying = {0, 9, 0, 0, 3, 'x', '/', 'y', 0, 0, 40, 'z'};
    EXPECT_EQ(UPathData::MakeValidNames(lying.data(), Uint32(lying.size())), lying.size());
    EXPECT_EQ(lying[6], '-');
    // The second name claims 40 bytes but has one, so it is not a complete level and is left as it
    // was.
    EXPECT_EQ(lying[11], 'z');

    // 2048 bytes is the largest size accepted; one more raises the error, and ADD_FAILURE is
    // reached only if it does not.
    Bytes huge(2049, 0);
    try {
        UPathData::MakeValidNames(huge.data(), 2049);
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 11);
    }
    EXPECT_EQ(UPathData::MakeValidNames(huge.data(), 2048), 2048u);
}

TEST(UPathData, SamePathsByTheirBytesWithNilAsTheRoot)
{
    const Bytes a = FromText("Files/Docs"), b = FromText("Files/Docs"), c = FromText("Files/Dots");
    const Bytes shorter = FromText("Files");
    struct Case {
        // The prefix case compares the first 10 bytes of Files/Docs with Files: the names agree,
        // but the counts 2 and 1 differ. A null pointer counts as size 0 whatever size is passed,
        // and equals another path of size 0.
        const char* what;
        const void* first;
        Uint32 firstSize;
        const void* second;
        Uint32 secondSize;
        bool same;
    } cases[] = {
        {"equal bytes", a.data(), Uint32(a.size()), b.data(), Uint32(b.size()), true},
        {"one byte differs", a.data(), Uint32(a.size()), c.data(), Uint32(c.size()), false},
        {"a prefix", a.data(), Uint32(shorter.size()), shorter.data(), Uint32(shorter.size()), false},
        {"nil and size 0", nullptr, 0, a.data(), 0, true},
        {"nil with a size", nullptr, 9, nullptr, 0, true},
        {"nil against a path", nullptr, Uint32(a.size()), a.data(), Uint32(a.size()), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(UPathData::IsSame(k.first, k.firstSize, k.second, k.secondSize), k.same) << k.what;
}

} // namespace

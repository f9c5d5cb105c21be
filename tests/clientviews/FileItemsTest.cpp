// The rows of a folder listing as read from fields 200: what an entry
// yields, its icon, its size text, the name order and the partial-file match.
#include "FieldFixtures.h"

#include "client/views/SMyFileItem.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Name(const SMyFileListEntry& e) { return std::string(reinterpret_cast<const char*>(e.name), e.nameLength); }
std::string Name(const SMyFileItem& i) { return std::string(reinterpret_cast<const char*>(i.Name()), i.nameLength); }

struct DataFile : ::testing::Test {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
    }
    void TearDown() override { URez::Close(file); }
};

TEST(FileEntries, ReadOnlyAsFarAsTheFieldReaches)
{
    const std::string long300(300, 'n');
    const peer::Bytes plain = FileEntry("TEXT", "notes.txt", 1234, "ttxt");
    peer::Bytes header(plain.begin(), plain.begin() + 20);
    struct Case {
        const char* what;
        peer::Bytes field;
        bool read;
        std::string name;
    } cases[] = {
        {"a whole entry", plain, true, "notes.txt"},
        {"a name of 300", FileEntry("TEXT", long300), true, std::string(255, 'n')},
        {"length 300, 10 bytes sent", WithClaimedLength(FileEntry("TEXT", "0123456789"), 18, 300), true,
         "0123456789"},
        {"length 9, 4 bytes sent", WithClaimedLength(FileEntry("TEXT", "abcd"), 18, 9), true, "abcd"},
        {"the header alone", header, true, ""},
        {"one byte short of the header", peer::Bytes(plain.begin(), plain.begin() + 19), false, ""},
        {"empty", {}, false, ""},
    };
    for (const Case& c : cases) {
        Reply reply(peer::FieldList().Add(200, c.field).Add(201, c.field));
        SMyFileListEntry e;
        EXPECT_EQ(MyFileItems::ReadEntry(reply, 1, e), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(Name(e), c.name) << c.what;
        }
        SMyFileListEntry other;
        EXPECT_FALSE(MyFileItems::ReadEntry(reply, 2, other)) << c.what << ": not a field 200";
    }
    SMyFileListEntry e;
    Reply reply(peer::FieldList().Add(200, plain));
    ASSERT_TRUE(MyFileItems::ReadEntry(reply, 1, e));
    EXPECT_EQ(e.type, FourCC("TEXT"));
    EXPECT_EQ(e.creator, FourCC("ttxt"));
    EXPECT_EQ(e.size, 1234u);
}

TEST_F(DataFile, RowIconsByTypeAndFolderName)
{
    struct Case {
        const char* type;
        const char* name;
        Int32 icon;
    } cases[] = {
        {"fldr", "Uploads", 421},  {"fldr", "My Drop Box Files", 421}, {"fldr", "Downloads", 401},
        {"TEXT", "upload.txt", 404}, {"alis", "Uploads", 422},        {"JPEG", "drop box.jpg", 406},
        {"????", "x", 400},
    };
    for (const Case& c : cases) {
        Reply reply(peer::FieldList().Add(200, FileEntry(c.type, c.name)));
        SMyFileListEntry e;
        ASSERT_TRUE(MyFileItems::ReadEntry(reply, 1, e));
        SMyFileItem* item = MyFileItems::New(e);
        ASSERT_NE(item->icon, nullptr) << c.name;
        EXPECT_EQ(Int32(item->icon->id), c.icon) << c.type << " " << c.name;
        EXPECT_EQ(Name(*item), c.name);
        MyFileItems::Dispose(item);
    }
}

SMyFileItem* Row(const char* type, const std::string& name, Uint32 size, const char* creator = "\0\0\0\0")
{
    SMyFileListEntry e;
    e.type = FourCC(*reinterpret_cast<const char(*)[5]>(type));
    e.creator = Uint32(Uint8(creator[0])) << 24 | Uint32(Uint8(creator[1])) << 16 | Uint32(Uint8(creator[2])) << 8 |
                Uint8(creator[3]);
    e.size = size;
    e.nameLength = Uint8(name.size());
    std::copy(name.begin(), name.end(), e.name);
    return MyFileItems::New(e);
}

TEST(FileRows, SizeTexts)
{
    struct Case {
        const char* type;
        Uint32 size;
        const char* creator;
        std::string text;
    } cases[] = {
        {"TEXT", 0, "ttxt", "0K"},          {"TEXT", 1000, "ttxt", "<1K"},     {"TEXT", 1024, "ttxt", "1K"},
        {"TEXT", 1 << 20, "ttxt", "1M"},    {"TEXT", 3 << 19, "ttxt", "1.4M"}, {"fldr", 12, "\0\0\0\0", "(12)"},
        {"alis", 5000, "\0\0\0\0", "-"},    {"fldr", 12, "MRLC", "<1K"},
    };
    for (const Case& c : cases) {
        SMyFileItem* item = Row(c.type, "x", c.size, c.creator);
        Uint8 buffer[16];
        const Uint32 n = MyFileItems::SizeText(*item, buffer);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), n), c.text) << c.type << " " << c.size;
        MyFileItems::Dispose(item);
    }
}

TEST(FileRows, NameOrderFoldsOnlyAsciiLetters)
{
    std::vector<std::string> names = {"b", "A", "ab", "abcd", "abc", "\xE9t\xE9", "Zed", "_x"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return MyFileItems::CompareNames(reinterpret_cast<const Uint8*>(a.data()), Uint32(a.size()),
                                         reinterpret_cast<const Uint8*>(b.data()), Uint32(b.size())) < 0;
    });
    // '_' lies below the lower-case letters; bytes above 127 compare by value
    const std::vector<std::string> expected = {"_x", "A", "ab", "abc", "abcd", "b", "Zed", "\xE9t\xE9"};
    EXPECT_EQ(names, expected);
    const Uint8 a[] = "ReadMe", b[] = "readme";
    EXPECT_EQ(MyFileItems::CompareNames(a, 6, b, 6), 0);
}

TEST(FileRows, FindItemMatches)
{
    struct Case {
        const char* type;
        const char* creator;
        const char* rowName;
        const char* wanted;
        bool folder;
        bool matches;
    } cases[] = {
        {"MRft", "MRLC", "report.mpf", "report", false, true},
        {"MRft", "MRLC", "report", "report", false, true},
        {"MRft", "MRLC", "Report.mpf", "report", false, false},
        {"TEXT", "ttxt", "report.mpf", "report", false, false},
        {"MRft", "MRLC", ".mpf", "", false, true},
        {"MRft", "MRLC", "report.mpf", "report.mpf", false, false},
        {"fldr", "\0\0\0\0", "Docs", "Docs", true, true},
        {"fldr", "\0\0\0\0", "Docs", "docs", true, false},
        {"fldr", "MRLC", "Docs", "Docs", true, false},
        {"MRft", "MRLC", "Docs", "Docs", true, false},
    };
    for (const Case& c : cases) {
        SMyFileItem* item = Row(c.type, c.rowName, 0, c.creator);
        const std::string w = c.wanted;
        EXPECT_EQ(MyFileItems::Matches(*item, reinterpret_cast<const Uint8*>(w.data()), Uint32(w.size()), c.folder),
                  c.matches)
            << c.type << " " << c.rowName << " / " << c.wanted;
        MyFileItems::Dispose(item);
    }
}

} // namespace

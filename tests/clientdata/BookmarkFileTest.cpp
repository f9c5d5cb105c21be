#include "client/app/CMyBookmarkFile.h"

#include "ClientDataFixture.h"

#include <functional>

class BookmarkFileTest : public ClientDataTest {
protected:
    std::string path;
    void SetUp() override
    {
        ClientDataTest::SetUp();
        path = Path("Home.mbm");
    }
    std::string Good() const
    {
        Uint8 b[460];
        CMyBookmarkFile::Encode(P("chat.example:5500"), P("ada"), P("pw"), b);
        return Bytes(b, 460);
    }
};

TEST_F(BookmarkFileTest, RoundTripWithExactBytesAndOwnerOnlyMode)
{
    std::string password(40, 'x');
    StFileRef ref(RefTo(path));
    WriteFile(path, "old contents");
    CMyBookmarkFile::Write(ref.Get(), P("chat.example:5500"), P("ada"), P(password));

    std::string s = ReadFile(path);
    ASSERT_EQ(460u, s.size());
    EXPECT_EQ("MRsc", s.substr(0, 4));
    EXPECT_EQ(std::string("\0\1", 2), s.substr(4, 2));
    EXPECT_EQ(std::string(128, '\0'), s.substr(6, 128));
    EXPECT_EQ(std::string("\0\3ada", 5), s.substr(134, 5));
    EXPECT_EQ(std::string("\0\x20", 2), s.substr(168, 2));
    EXPECT_EQ(std::string(32, 'x'), s.substr(170, 32));
    EXPECT_EQ(std::string("\0\x11" "chat.example:5500", 19), s.substr(202, 19));
    EXPECT_EQ(std::string(460 - 221, '\0'), s.substr(221));
    EXPECT_EQ(0600u, Mode(path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    Uint8 address[256], login[256], pass[256];
    ASSERT_TRUE(CMyBookmarkFile::Read(ref.Get(), address, login, pass));
    EXPECT_EQ("chat.example:5500", Str(address));
    EXPECT_EQ("ada", Str(login));
    EXPECT_EQ(std::string(32, 'x'), Str(pass));
    EXPECT_EQ(-1, ref->file); // closed again
    EXPECT_TRUE(CMyBookmarkFile::Read(ref.Get(), address, nullptr, nullptr));
}

TEST_F(BookmarkFileTest, DamagedFilesFailAndAreClosed)
{
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
        int code; // 0: no error, nothing read
    } cases[] = {
        {"300 bytes", [](std::string s) { return s.substr(0, 300); }, kErrorCorruptData},
        {"5 bytes", [](std::string s) { return s.substr(0, 5); }, kErrorCorruptData},
        {"empty", [](std::string) { return std::string(); }, kErrorCorruptData},
        {"magic", [](std::string s) { s[0] = 'X'; return s; }, kErrorBadFormat},
        {"login 33", [](std::string s) { s[135] = 33; return s; }, kErrorCorruptData},
        {"password high byte", [](std::string s) { s[168] = 1; return s; }, kErrorCorruptData},
        {"address 256", [](std::string s) { s[202] = 1; s[203] = 0; return s; }, kErrorCorruptData},
        {"version 2", [](std::string s) { s[5] = 2; return s; }, 0},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.edit(Good()));
        StFileRef ref(RefTo(path));
        Uint8 address[256] = {0}, login[256] = {0};
        if (c.code) {
            EXPECT_SERROR(CMyBookmarkFile::Read(ref.Get(), address, login, nullptr), kErrorClassGeneral, c.code);
        } else {
            EXPECT_FALSE(CMyBookmarkFile::Read(ref.Get(), address, login, nullptr)) << c.what;
        }
        EXPECT_EQ(0, address[0]) << c.what;
        EXPECT_EQ(0, login[0]) << c.what;
        EXPECT_EQ(-1, ref->file) << c.what;
    }
    EXPECT_FALSE(CMyBookmarkFile::Read(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(BookmarkFileTest, AFailedWriteLeavesTheOldFile)
{
    WriteFile(path, Good());
    fs::create_directories(path + ".tmp/x");
    StFileRef ref(RefTo(path));
    EXPECT_THROW(CMyBookmarkFile::Write(ref.Get(), P("other"), P(""), P("")), SError);
    EXPECT_EQ(Good(), ReadFile(path));
}

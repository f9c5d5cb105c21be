// Server names as local names: valid, inside one level, and with ".mpf"
// still one host file name whatever the server sent.
#include "client/app/commands/MyLocalName.h"
#include "framework/base/UMacRoman.h"
#include "tests/support/ClientFakes.h"

#include <gtest/gtest.h>

namespace {

// The names are Pascal strings: one length byte and up to 255 characters, hence the 256 bytes of
// out.
std::string Local(const std::string& server)
{
    Uint8 out[256];
    MyLocalName::FromServerName(P(server).data(), out);
    return Str(out);
}

std::string Utf8(const std::string& macRoman) { return UMacRoman::ToUTF8(macRoman.data(), Uint32(macRoman.size())); }

} // namespace

// The limit is 251 bytes of UTF-8, because adding ".mpf" makes 255. In the row of quotes, 82
// characters of 3 bytes and ".txt" make 250; one more would make 253. A ".LNK" ending is dropped
// whatever its case.
TEST(LocalName, LongNamesAreCutInTheirStemAndKeepTheirExtension)
{
    const std::string quotes(200, '\xD2'); // each three bytes of UTF-8
    struct Case {
        std::string server;
        std::string expectedEnd;
        size_t hostBytes;
    } cases[] = {
        {std::string(255, 'a'), "aaa", 251},
        {std::string(250, 'a') + ".jpeg", "a.jpeg", 251},
        {quotes + ".txt", "\xD2.txt", 250},                      // 82 whole characters and ".txt"
        {"a." + std::string(253, 'x'), "xxx", 251},               // no extension that long: cut at the end
        {std::string(120, 'b') + ".LNK", "bbb", 120},
    };
    for (const Case& c : cases) {
        // The label is the last six characters; every name in the table is longer, so the
        // subtraction cannot wrap.
        SCOPED_TRACE(c.server.substr(c.server.size() - 6));
        const std::string local = Local(c.server);
        // A result shorter than the expected ending would wrap the unsigned subtraction below.
        ASSERT_GE(local.size(), c.expectedEnd.size());
        EXPECT_EQ(c.expectedEnd, local.substr(local.size() - c.expectedEnd.size()));
        EXPECT_EQ(c.hostBytes, Utf8(local).size());
        EXPECT_LE(Utf8(local + ".mpf").size(), 255u);
    }
}

TEST(LocalName, NamesThatWouldLeaveTheFolderAreMadePlain)
{
    struct Case {
        std::string server, local;
    } cases[] = {
        {".", "-"}, {"..", "--"}, {"a/b", "a-b"}, {std::string("a\0b", 3), "a-b"}, {"", ""}, {"x.lnk", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.local, Local(c.server)) << c.server;
}

TEST(LocalName, NumberedNamesKeepTheirNumberAndExtension)
{
    Uint8 out[256];
    MyLocalName::Numbered(P("tool.bin").data(), 2, out);
    EXPECT_EQ("tool 2.bin", Str(out));
    MyLocalName::Numbered(P("README").data(), 12, out);
    EXPECT_EQ("README 12", Str(out));
    Uint8 longName[256];
    MyLocalName::FromServerName(P(std::string(251, 'n') + ".txt").data(), longName);
    // The name is already at 251 characters, so the stem gives way again: 245 letters and the 6
    // characters of " 3.txt" make 251.
    MyLocalName::Numbered(longName, 3, out);
    const std::string numbered = Str(out);
    EXPECT_EQ(251u, numbered.size());
    EXPECT_EQ("n 3.txt", numbered.substr(numbered.size() - 7));
}

// The data reference's writer and parser agree, and the parser refuses what
// it cannot serve.
#include "streaming/datahandler/DataRefText.h"

#include <gtest/gtest.h>

using namespace Orvix;

namespace {

TEST(DataRefText, WriterAndParserAgreeOnHostileTexts)
{
    SDataRef ref;
    ref.host = "files.example.org";
    ref.path = "a&tempfile=../x=%41 \xE9.mov";
    ref.port = 5501;
    ref.fileSize = 123456;
    ref.refNum = 7;
    ref.tempFile = "View&=%.tmp";
    ref.mimeType = "video/quicktime";
    ref.fileType = 1450143565;
    std::string text = WriteDataRef(ref);
    EXPECT_EQ(text.find("&tempfile=", 0), text.rfind("&tempfile="));
    SDataRef back;
    ASSERT_TRUE(ParseDataRef(text, back));
    EXPECT_EQ(back.host, ref.host);
    EXPECT_EQ(back.path, ref.path);
    EXPECT_EQ(back.port, ref.port);
    EXPECT_EQ(back.fileSize, ref.fileSize);
    EXPECT_EQ(back.refNum, ref.refNum);
    EXPECT_EQ(back.tempFile, ref.tempFile);
    EXPECT_EQ(back.mimeType, ref.mimeType);
    EXPECT_EQ(back.fileType, ref.fileType);
}

TEST(DataRefText, SizeZeroIsWrittenWithoutItsSegment)
{
    SDataRef ref;
    ref.host = "h";
    ref.path = "p";
    ref.tempFile = "t.tmp";
    ref.mimeType = "data/unknown";
    EXPECT_EQ(WriteDataRef(ref), "mirolan://h/p&port=0&refnum=0&tempfile=t.tmp&mimetype=data%2Funknown&filetype=0");
}

TEST(DataRefText, ParserCases)
{
    struct Case {
        const char* text;
        bool ok;
        std::uint16_t port;
        std::uint32_t fileSize;
        const char* tempFile;
        const char* path;
    } cases[] = {
        {"mirolan://h/p&port=5501&filesize=10&refnum=1&tempfile=t.tmp&mimetype=m&filetype=0", true, 5501, 10, "t.tmp",
         "p"},
        {"MIROLAN://h/p&tempfile=t.tmp", false, 0, 0, "", ""},
        {"mirolan://h", false, 0, 0, "", ""},
        {"mirolan://h/p", false, 0, 0, "", ""},                        // no temporary file
        {"mirolan://h/p&port=70000&tempfile=t", true, 4464, 0, "t", "p"}, // low 16 bits
        {"mirolan://h/p&port=12ab&filesize=x&tempfile=t", true, 12, 0, "t", "p"},
        {"mirolan://h/p&xtempfile=evil&tempfile=t", true, 0, 0, "t", "p"}, // keys only at the start
        {"mirolan://h/p&tempfile=a&tempfile=b", true, 0, 0, "b", "p"},     // the last one counts
        {"mirolan://h/p&tempfile=a%26b", true, 0, 0, "a&b", "p"},
        {"mirolan://h/p&tempfile=../x", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=..", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=.", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=a%2Fb", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=a%00b", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=", false, 0, 0, "", ""},
        {"mirolan://h/p&tempfile=0123456789012345678901234567890", true, 0, 0, "0123456789012345678901234567890",
         "p"},
        {"mirolan://h/p&tempfile=01234567890123456789012345678901", false, 0, 0, "", ""},
        {"mirolan:///p&tempfile=t", false, 0, 0, "", ""}, // no host
        {"mirolan://h/p&filesize=99999999999&tempfile=t", true, 0, 0xFFFFFFFFu, "t", "p"},
        {"mirolan://h/a=b&tempfile=t=u", true, 0, 0, "t=u", "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SDataRef ref;
        ASSERT_EQ(ParseDataRef(c.text, ref), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(ref.port, c.port);
        EXPECT_EQ(ref.fileSize, c.fileSize);
        EXPECT_EQ(ref.tempFile, c.tempFile);
        EXPECT_EQ(ref.path, c.path);
    }
}

TEST(DataRefText, FieldsAreBounded)
{
    SDataRef ref;
    EXPECT_FALSE(ParseDataRef("mirolan://" + std::string(300, 'h') + "/p&tempfile=t", ref));
    EXPECT_FALSE(ParseDataRef("mirolan://h/" + std::string(300, 'p') + "&tempfile=t", ref));
    EXPECT_FALSE(ParseDataRef("mirolan://h/p&tempfile=t&mimetype=" + std::string(300, 'm'), ref));
    EXPECT_FALSE(ParseDataRef("mirolan://h/p&tempfile=t&x=" + std::string(5000, 'x'), ref));
}

} // namespace

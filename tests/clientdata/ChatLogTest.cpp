#include "client/app/CMyChatLog.h"

#include "ClientDataFixture.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullFileSystem.h"

#include <fstream>

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ChatLog>\r\n";

Uint32 FixedTime(void* buffer, Uint32 size)
{
    static const char t[] = "12/27/26 4:40:00 PM";
    memcpy(buffer, t, sizeof t - 1);
    return sizeof t - 1;
}

Uint32 HostileTime(void* buffer, Uint32 size)
{
    static const char t[] = "1'2\"<3>&";
    memcpy(buffer, t, sizeof t - 1);
    return sizeof t - 1;
}

std::string Entry(const std::string& kind, const std::string& from, const std::string& text,
                  const std::string& at = "12/27/26 4:40:00 PM")
{
    return "<" + kind + " at='" + at + "' from='" + from + "'>\r\n" + text + "\r\n</" + kind + ">\r\n\r\n";
}

} // namespace

class ChatLogTest : public ClientDataTest {
protected:
    void SetUp() override
    {
        ClientDataTest::SetUp();
        CMyChatLog::SetTimeTextProc(&FixedTime);
    }
    void TearDown() override
    {
        CMyChatLog::SetTimeTextProc(nullptr);
        ClientDataTest::TearDown();
    }
    std::string Log() const { return ReadFile(DataPath("ChatLog.xml")); }
    static void Add(CMyChatLog& log, const char* kind, const std::string& sender, const std::string& text)
    {
        log.AddEntry(P(kind), sender.empty() ? nullptr : static_cast<CPstr>(P(sender)), text.data(), Uint32(text.size()));
    }
};

TEST_F(ChatLogTest, EntriesAreEscapedUtf8AndTheFileStaysWellFormed)
{
    CMyChatLog log;
    log.SetEnabled(true);
    EXPECT_EQ(kHead + "</ChatLog>", Log());

    Add(log, "Chat", "", "\r Alice:  a<b & c>d\r\nnext\nline");
    Add(log, "Chat", "", " waves to everyone");
    // a hostile sender: quotes, markup, a control character, Mac Roman bullet and e-acute
    Add(log, "PrivMsg", "O'Bri\"en<&>\x01\xA5\x8E", "re: hi\x07\x1F\tthere");
    std::string expect = kHead +
        Entry("Chat", "Alice", "a&lt;b &amp; c&gt;d<BR/>\r\nnextline") +
        Entry("Chat", "", "waves to everyone") +
        Entry("PrivMsg", "O&apos;Bri&quot;en&lt;&amp;&gt;\xE2\x80\xA2\xC3\xA9", "re: hi\tthere") + "</ChatLog>";
    EXPECT_EQ(expect, Log());

    CMyChatLog::SetTimeTextProc(&HostileTime);
    log.SetEnabled(false);
    log.SetEnabled(true);
    Add(log, "PrivChat", "", "Bob: it's \"fine\"");
    expect = expect.substr(0, expect.size() - 10) +
             Entry("PrivChat", "Bob", "it&apos;s &quot;fine&quot;", "1&apos;2&quot;&lt;3&gt;&amp;") + "</ChatLog>";
    EXPECT_EQ(expect, Log());
    log.SetEnabled(false);
    EXPECT_EQ(expect, Log());

    // nothing while off, nothing for empty text
    Add(log, "Chat", "", "ignored");
    log.SetEnabled(true);
    Add(log, "Chat", "", "");
    log.SetEnabled(false);
    EXPECT_EQ(expect, Log());
}

TEST_F(ChatLogTest, SenderPrefixNeedsOneTo63Characters)
{
    CMyChatLog log;
    log.SetEnabled(true);
    std::string long64(64, 'n');
    Add(log, "Chat", "", ":lead");
    Add(log, "Chat", "", long64 + ": text");
    Add(log, "PrivMsg", "Sam", "time: now");
    log.SetEnabled(false);
    EXPECT_EQ(kHead + Entry("Chat", "", ":lead") + Entry("Chat", "", long64 + ": text") +
                  Entry("PrivMsg", "Sam", "time: now") + "</ChatLog>",
              Log());
}

TEST_F(ChatLogTest, ALongTextIsCutBetweenWholeEntities)
{
    CMyChatLog log;
    log.SetEnabled(true);
    Add(log, "Chat", "", "x: " + std::string(2000, '&'));
    log.SetEnabled(false);
    std::string text;
    for (int i = 0; i < 192; i++)
        text += "&amp;";
    EXPECT_EQ(kHead + Entry("Chat", "x", text) + "</ChatLog>", Log());
}

TEST_F(ChatLogTest, ExistingFilesAreContinuedOnlyBehindTheirClosingTag)
{
    struct Case {
        std::string before;
        std::string kept; // what stays ahead of the new entry
    } cases[] = {
        {"cut to twenty bytes!", kHead},
        {kHead + "</ChatLog>", kHead},
        {kHead + Entry("Chat", "a", "b") + "</ChatLog>\r\n", kHead + Entry("Chat", "a", "b")},
        {kHead + "<Chat at='x' from='y'>\r\nhalf an entry", kHead + "<Chat at='x' from='y'>\r\nhalf an entry"},
    };
    for (const Case& c : cases) {
        WriteData("ChatLog.xml", c.before);
        CMyChatLog log;
        log.SetEnabled(true);
        Add(log, "Chat", "", "z: new");
        EXPECT_EQ(c.kept + Entry("Chat", "z", "new") + "</ChatLog>", Log());
        log.SetEnabled(false);
        EXPECT_EQ(c.kept + Entry("Chat", "z", "new") + "</ChatLog>", Log());
    }
}

TEST_F(ChatLogTest, InsertPositionOfATail)
{
    constexpr Uint64 k4G = Uint64(1) << 32;
    struct Case {
        std::string tail;
        Uint32 length; // of the tail given
        Uint64 fileSize, insert;
        bool tag;
    } cases[] = {
        {"abc</ChatLog>", 13, 113, 103, true},
        {"</ChatLog> \r\n\t", 14, 100, 86, true},
        {"</ChatLog>x", 11, 100, 100, false},
        {"</ChatLog>x", 11, 5, 5, false},
        // past 4 GiB the position keeps its high bits
        {"abc</ChatLog>", 13, k4G + 113, k4G + 103, true},
        {"</ChatLog>\r\n", 12, k4G + 2, k4G - 10, true},
        {"</ChatLog>x", 11, 3 * k4G + 7, 3 * k4G + 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail + " in " + std::to_string(c.fileSize));
        bool tag = !c.tag;
        EXPECT_EQ(c.insert, CMyChatLog::FindInsertPosition(reinterpret_cast<const Uint8*>(c.tail.data()), c.length,
                                                           c.fileSize, tag));
        EXPECT_EQ(c.tag, tag);
    }
}

namespace {

// A log of end bytes without writing them: the head, a hole, the closing tag.
void WriteSparseLog(const std::string& path, Uint64 end)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << kHead;
    fs::resize_file(path, end - CMyChatLog::kTagSize);
    std::ofstream(path, std::ios::binary | std::ios::app) << "</ChatLog>";
}

std::string ReadAt(const std::string& path, Uint64 at, Uint64 count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(at));
    std::string out(count, '\0');
    in.read(out.data(), std::streamsize(count));
    out.resize(std::size_t(in.gcount()));
    return out;
}

} // namespace

// Sparse logs just below and past 4 GiB: every line goes behind the last,
// the head stays, and closing and opening again keep the end.
TEST_F(ChatLogTest, ALogPast4GiBKeepsEveryLine)
{
    constexpr Uint64 k4G = Uint64(1) << 32;
    struct Case {
        const char* why;
        Uint64 end;
        int lines;
    } cases[] = {
        {"three lines across 4 GiB", k4G - 200, 3},
        {"one line past 4 GiB", k4G + 5000, 1},
    };
    const std::string path = DataPath("ChatLog.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteSparseLog(path, c.end);
        std::string added;
        {
            CMyChatLog log;
            log.SetEnabled(true);
            for (int i = 0; i < c.lines; i++) {
                const std::string text = "Mira: line " + std::to_string(i) + " " + std::string(40, 'x');
                Add(log, "Chat", "", text);
                added += Entry("Chat", "Mira", text.substr(6));
            }
            log.SetEnabled(false);
        }
        const Uint64 start = c.end - CMyChatLog::kTagSize;
        EXPECT_EQ(start + added.size() + CMyChatLog::kTagSize, fs::file_size(path));
        EXPECT_EQ(kHead, ReadAt(path, 0, kHead.size()));
        EXPECT_EQ(added + "</ChatLog>", ReadAt(path, start, added.size() + 64));

        // opened again, the next line goes behind them
        {
            CMyChatLog log;
            log.SetEnabled(true);
            Add(log, "Chat", "", "Ann: after");
        }
        added += Entry("Chat", "Ann", "after");
        EXPECT_EQ(added + "</ChatLog>", ReadAt(path, start, added.size() + 64));
        fs::remove(path);
    }
}

// A line the file cannot take (here the file size limit) leaves the file as
// it was, closed by its tag; the caller hears of it once, and lines go in
// again once there is room.
TEST_F(ChatLogTest, AFailedWriteLeavesTheLogAsItWasAndIsToldOnce)
{
    constexpr Uint64 k4G = Uint64(1) << 32;
    struct Case {
        const char* why;
        Uint64 end; // 0: a new log
    } cases[] = {
        {"a small log", 0},
        {"a log past 4 GiB", k4G + 5000},
    };
    const std::string path = DataPath("ChatLog.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.end)
            WriteSparseLog(path, c.end);
        CMyChatLog log;
        log.SetEnabled(true);
        Add(log, "Chat", "", "Ann: kept");
        const Uint64 size = fs::file_size(path);
        const Uint64 start = size > 256 ? size - 256 : 0;
        const std::string before = ReadAt(path, start, size - start);
        bool threw = false, threwAgain = false;
        {
            // room for part of the next entry only
            FileSizeLimit limit(size + 40);
            try {
                Add(log, "Chat", "", "Bob: " + std::string(200, 'y'));
            } catch (const SError&) {
                threw = true;
            }
            try {
                Add(log, "Chat", "", "Bob: again " + std::string(200, 'y'));
            } catch (const SError&) {
                threwAgain = true;
            }
        }
        EXPECT_TRUE(threw);
        EXPECT_FALSE(threwAgain) << "told once";
        EXPECT_EQ(size, fs::file_size(path));
        EXPECT_EQ(before, ReadAt(path, start, 1024));

        Add(log, "Chat", "", "Cy: room again");
        const std::string expect = before.substr(0, before.size() - CMyChatLog::kTagSize) + Entry("Chat", "Cy", "room again") +
                                   "</ChatLog>";
        EXPECT_EQ(expect, ReadAt(path, start, 1024));
        // after a line that went in, the next failure is told again
        {
            FileSizeLimit limit(fs::file_size(path) + 10);
            EXPECT_THROW(Add(log, "Chat", "", "Dee: " + std::string(200, 'z')), SError);
        }
        EXPECT_EQ(expect, ReadAt(path, start, 1024));
        log.SetEnabled(false);
        EXPECT_EQ(expect, ReadAt(path, start, 1024));
        fs::remove(path);
    }
}

// A log that does not end with its closing tag, opened where the tag finds
// no room: the open fails, logging stays off and the file keeps its bytes.
TEST_F(ChatLogTest, AnOpenThatCannotCloseTheLogLeavesItAsItWas)
{
    const std::string cut = kHead + "<Chat at='x' from='Ann'>\r\nhalf";
    WriteData("ChatLog.xml", cut);
    CMyChatLog log;
    {
        FileSizeLimit limit(cut.size() + 4);
        EXPECT_THROW(log.SetEnabled(true), SError);
    }
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_EQ(cut, Log());
}

TEST_F(ChatLogTest, AnUnusableFolderFailsAndLeavesLoggingOff)
{
    WriteFile(root + "/Data", "a file, not a folder");
    CMyChatLog log;
    EXPECT_THROW(log.SetEnabled(true), SError);
    EXPECT_FALSE(log.IsEnabled());
}

namespace {

// Well-formed as a log: the head first, one closing tag, only blanks after it.
::testing::AssertionResult WellFormedLog(const std::string& bytes)
{
    const std::size_t tag = bytes.find("</ChatLog>");
    if (bytes.compare(0, kHead.size(), kHead) != 0)
        return ::testing::AssertionFailure() << "no head";
    if (tag == std::string::npos)
        return ::testing::AssertionFailure() << "no closing tag";
    if (bytes.find("</ChatLog>", tag + 1) != std::string::npos)
        return ::testing::AssertionFailure() << "a second closing tag at " << bytes.find("</ChatLog>", tag + 1);
    if (bytes.find_first_not_of(" \r\n\t", tag + CMyChatLog::kTagSize) != std::string::npos)
        return ::testing::AssertionFailure() << "bytes after the closing tag";
    return ::testing::AssertionSuccess();
}

} // namespace

// Blanks after the closing tag, however many (up to the bound): the next
// entry goes in front of the tag, and the file stays well-formed open and
// closed.
TEST_F(ChatLogTest, ALogWithBlanksAfterItsTagIsContinuedInFrontOfIt)
{
    struct Case {
        const char* why;
        std::string blanks;
    } cases[] = {
        {"none", ""},
        {"54", std::string(54, ' ')},
        {"55", std::string(55, ' ')},
        {"64", std::string(64, '\n')},
        {"65", std::string(65, ' ')},
        {"a chunk and more", std::string(4096 * 3 + 7, '\t')},
        {"the bound", std::string(CMyChatLog::kMaxTrailingBlanks, ' ')},
        {"mixed", std::string(30, ' ') + "\r\n\t\r\n" + std::string(40, '\t') + "\n\r \t"},
    };
    const std::string kept = kHead + Entry("Chat", "a", "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteData("ChatLog.xml", kept + "</ChatLog>" + c.blanks);
        {
            CMyChatLog log;
            log.SetEnabled(true);
            Add(log, "Chat", "", "z: new");
            const std::string open = Log();
            EXPECT_TRUE(WellFormedLog(open));
            EXPECT_EQ(kept + Entry("Chat", "z", "new") + "</ChatLog>", open.substr(0, open.find("</ChatLog>") + 10));
            log.SetEnabled(false);
        }
        EXPECT_EQ(kept + Entry("Chat", "z", "new") + "</ChatLog>", Log());
    }
}

// More blanks than the bound are not read through: the open fails and the
// file keeps every byte, far past 4 GiB as well.
TEST_F(ChatLogTest, ALogWithMoreBlanksThanTheBoundIsLeftAsItIs)
{
    const std::string path = DataPath("ChatLog.xml");
    const std::string blanks(CMyChatLog::kMaxTrailingBlanks + 1, ' ');
    WriteData("ChatLog.xml", kHead + "</ChatLog>" + blanks);
    CMyChatLog log;
    EXPECT_THROW(log.SetEnabled(true), SError);
    EXPECT_FALSE(log.IsEnabled());
    EXPECT_EQ(kHead + "</ChatLog>" + blanks, Log());
}

// Past 4 GiB, blanks behind the tag: the entry goes in front of the tag.
TEST_F(ChatLogTest, ALogPast4GiBWithBlanksAfterItsTagKeepsItsEnd)
{
    constexpr Uint64 k4G = Uint64(1) << 32;
    const std::string path = DataPath("ChatLog.xml");
    const Uint64 end = k4G + 5000;
    WriteSparseLog(path, end);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(300, ' ') << "\r\n";
    {
        CMyChatLog log;
        log.SetEnabled(true);
        Add(log, "Chat", "", "Ann: after");
        log.SetEnabled(false);
    }
    const std::string added = Entry("Chat", "Ann", "after") + "</ChatLog>";
    EXPECT_EQ(end - CMyChatLog::kTagSize + added.size(), fs::file_size(path));
    EXPECT_EQ(added, ReadAt(path, end - CMyChatLog::kTagSize, 1024));
    fs::remove(path);
}

// On a full file system: a new log cannot have its head, so the open fails
// and leaves no file; an existing log opens (its tag's room is its own), a
// line that needs room fails, and closing leaves the file as it was, closed
// by its tag; with room again, lines go in.
TEST_F(ChatLogTest, OnAFullFileSystemTheLogOpensAndClosesWellFormedOrNotAtAll)
{
    FullFileSystem disk(root + "/Data");
    if (!disk.mounted)
        GTEST_SKIP() << disk.problem;
    const std::string path = DataPath("ChatLog.xml");
    ASSERT_TRUE(disk.Fill());
    {
        CMyChatLog log;
        EXPECT_THROW(log.SetEnabled(true), SError);
        EXPECT_FALSE(log.IsEnabled());
        EXPECT_FALSE(fs::exists(path)) << "a log without its head was left";
    }
    disk.Free();

    // most of a page: the next line needs another
    const std::string kept = kHead + Entry("Chat", "a", std::string(3900, 'b'));
    WriteData("ChatLog.xml", kept + "</ChatLog>" + std::string(80, ' '));
    ASSERT_TRUE(disk.Fill());
    {
        CMyChatLog log;
        log.SetEnabled(true);
        EXPECT_THROW(Add(log, "Chat", "", "z: " + std::string(900, 'y')), SError);
        EXPECT_TRUE(WellFormedLog(Log()));
        log.SetEnabled(false);
        EXPECT_EQ(kept + "</ChatLog>", Log());
        log.SetEnabled(true);
        EXPECT_TRUE(log.IsEnabled());
        disk.Free();
        Add(log, "Chat", "", "z: room again");
        log.SetEnabled(false);
    }
    EXPECT_EQ(kept + Entry("Chat", "z", "room again") + "</ChatLog>", Log());
}

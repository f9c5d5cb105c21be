#include "client/app/CMyChatLog.h"

#include "ClientDataFixture.h"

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
    bool tag;
    const std::string t1 = "abc</ChatLog>";
    EXPECT_EQ(103u, CMyChatLog::FindInsertPosition(reinterpret_cast<const Uint8*>(t1.data()), Uint32(t1.size()), 113, tag));
    EXPECT_TRUE(tag);
    const std::string t2 = "</ChatLog> \r\n\t";
    EXPECT_EQ(86u, CMyChatLog::FindInsertPosition(reinterpret_cast<const Uint8*>(t2.data()), Uint32(t2.size()), 100, tag));
    EXPECT_TRUE(tag);
    const std::string t3 = "</ChatLog>x";
    EXPECT_EQ(100u, CMyChatLog::FindInsertPosition(reinterpret_cast<const Uint8*>(t3.data()), Uint32(t3.size()), 100, tag));
    EXPECT_FALSE(tag);
    EXPECT_EQ(5u, CMyChatLog::FindInsertPosition(reinterpret_cast<const Uint8*>(t3.data()), 11, 5, tag));
    EXPECT_FALSE(tag);
}

TEST_F(ChatLogTest, AnUnusableFolderFailsAndLeavesLoggingOff)
{
    WriteFile(root + "/Data", "a file, not a folder");
    CMyChatLog log;
    EXPECT_THROW(log.SetEnabled(true), SError);
    EXPECT_FALSE(log.IsEnabled());
}

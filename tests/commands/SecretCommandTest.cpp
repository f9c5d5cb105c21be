// The hidden commands: the code word's case folding and length byte, the
// icon numbers refused and taken, the leech rating in 64 bits, and the
// statistics line, at the peer byte for byte.
#include "CommandFixture.h"

#include "client/windows/secret/CMySecretWin.h"
#include "framework/base/UDateTime.h"
#include "framework/views/CTextView.h"
#include "tests/smallwindows/DialogDriver.h"

namespace {

// Drives the hidden command window through the keyboard path. Run queues an answer, opens the
// window with the command and returns once it has been dealt with. Tests take the bell count and
// the number of 105s beforehand and compare them afterwards, because the peer's record grows over
// the whole test.
struct SecretCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        made = 0;
        LogInToPeer();
    }
    // The real window, answered from inside its wait: the texts set, the
    // close box ignored, Return pressing Execute.
    void Run(const std::string& word, const std::string& number = "")
    {
        if (!driver)
            driver = std::make_unique<DialogDriver>(
                *this, *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay()));
        // The answer is set before the command, which does not return until the window is done.
        // Word and number are captured by value, and windows of another type are passed over.
        driver->Answer([&, word, number](CWindow* w) {
            auto* secret = dynamic_cast<CMySecretWin*>(w);
            if (!secret)
                return;
            ++made;
            secret->GetFirstField()->SetText(word.data(), Uint32(word.size()));
            secret->GetSecondField()->SetText(number.data(), Uint32(number.size()));
            // The close request must leave the window open; otherwise the Return that follows
            // would have nothing to execute.
            secret->HandleClose();
            driver->Key(w, kKeyCodeReturn, '\r');
        });
        app->HandleKeyCommand(kCmdSecret, nullptr);
    }
    int made = 0;
    // Lives as long as the test: its turns run on after each dialog.
    std::unique_ptr<DialogDriver> driver;
    // The chat lines sent since from, as their field lists' bytes.
    std::vector<peer::Bytes> LinesSince(size_t from)
    {
        auto sent = RequestsThroughMarker(105);
        std::vector<peer::Bytes> lines;
        // The last 105 is the marker and not a line under test, so it is left out. Writing i + 1 <
        // size also copes with an empty list, where size - 1 would wrap around.
        for (size_t i = from; i + 1 < sent.size(); i++)
            lines.push_back(sent[i].data);
        return lines;
    }
};

peer::Bytes Emote(const std::string& text)
{
    // An emote is told from an ordinary line by field 109 with value 1, placed before the text.
    return peer::FieldList().AddInteger(109, 1).Add(101, peer::Bytes(text.begin(), text.end())).Encode();
}

} // namespace

TEST_F(SecretCommandTest, TheWordIsFoldedForAToZOnlyAndItsLengthCounts)
{
    struct Case { const char* word; bool matches; };
    const Case cases[] = {
        {"leechrating", true}, {"LeechRating", true}, {"LEECHRATING", true},
        {"leechrating ", false}, {" leechrating", false}, {"leechratin", false}, {"", false},
        {"leechr\xC0ting", false},
    };
    app->uploadedBytes = 1;
    app->downloadedBytes = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const int bells = Bells();
        const size_t before = server.RequestsOfType(105).size();
        Run(c.word);
        // A wrong word beeps once and sends nothing, while a right one sends one line silently.
        EXPECT_EQ(c.matches ? bells : bells + 1, Bells());
        EXPECT_EQ(c.matches ? 1u : 0u, LinesSince(before).size());
        EXPECT_FALSE(IsWindowOpen<CMySecretWin>());
    }
    // Shows that the window really opened for every word, the empty one included.
    EXPECT_EQ(int(std::size(cases)), made);
}

TEST_F(SecretCommandTest, IconNumbersTakenAndRefused)
{
    struct Case { const char* number; Uint16 icon; bool beep; };
    // The number is cut to 16 bits: 70000 - 65536 = 4464, and -5 becomes 65531, which is 0xFFFB.
    // Refusal goes by value and not by spelling, so "0410" and " 410" are both refused as 410. An
    // empty text counts as 0.
    const Case cases[] = {
        {"128", 128, false}, {"-5", 0xFFFB, false}, {"70000", 4464, false},
        {"0410", 128, true}, {" 410", 128, true}, {"1000", 128, true}, {"1003", 128, true}, {"2019", 128, true},
        {"", 0, false}, {"0", 0, false}, {"65536", 0, false}, {"-0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Each case starts from 128, so a refused number shows up as an unchanged icon.
        app->iconID = 128;
        const int bells = Bells();
        Run("SetIcon", c.number);
        EXPECT_EQ(c.icon, app->iconID);
        EXPECT_EQ(c.beep ? bells + 1 : bells, Bells());
    }
    // This word sets the very icon that SetIcon refuses.
    Run("classic");
    EXPECT_EQ(410, app->iconID);
}

TEST_F(SecretCommandTest, TheLeechRatingIn64Bits)
{
    struct Case { Uint32 up, down; std::string rating; };
    // The larger amount is divided by the smaller and the remainder dropped: 10 / 3 gives 3, with
    // a minus sign unless more was downloaded than uploaded, so 7 and 7 give -1. A zero on either
    // side gives the sign 0xB0 in place of a number. The last case, -4294967295, does not fit in
    // 32 bits.
    const Case cases[] = {
        {0, 0, "\xB0"}, {0, 9, "\xB0"}, {5, 0, "-\xB0"}, {3, 10, "3"}, {10, 3, "-3"}, {7, 7, "-1"},
        {1, 0xFFFFFFFFu, "4294967295"}, {0xFFFFFFFFu, 1, "-4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        app->uploadedBytes = c.up;
        app->downloadedBytes = c.down;
        const size_t before = server.RequestsOfType(105).size();
        Run("leechrating");
        auto lines = LinesSince(before);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(Emote("announces a LEECH RATING of >>>> " + c.rating), lines[0]);
    }
}

TEST_F(SecretCommandTest, StatisticsTwiceInOneConnectionCountTheTimeOnce)
{
    app->downloadedBytes = 3 * 1024 * 1024 + 200000;
    app->uploadedBytes = 500;
    app->chatBytes = 5000;
    app->connectedSeconds = 3600;
    // 3600 seconds are already counted and 100 more are running, 3700 in all, or 1:01:40.
    app->connectStartTime = UDateTime::GetSeconds() - 100;
    const size_t before = server.RequestsOfType(105).size();
    Run("showstats");
    const Uint32 afterFirst = app->connectedSeconds;
    Run("ShowStats");
    EXPECT_GE(afterFirst, 3700u);
    // Adding the running 100 seconds again would give at least 3800 and fail here.
    EXPECT_LE(app->connectedSeconds, afterFirst + 2) << "the second line adds only the time since the first";
    auto lines = LinesSince(before);
    ASSERT_EQ(2u, lines.size());
    // Sizes are cut, not rounded: 3345728 bytes are about 3.19M and show as 3.1M, and 5000 bytes
    // are about 4.88K and show as 4.8K.
    const std::string expected = "3.1M downloaded, <1K uploaded, 4.8K chat, 1:01:40 online";
    const std::string got(lines[0].begin() + 6, lines[0].end()); // after the count and field header
    // The last second may have ticked on.
    EXPECT_EQ(expected.substr(0, expected.size() - 8), got.substr(0, expected.size() - 8)) << got;
    // The comparison above stops after "1:01:4", so the last digit is checked here with one second
    // of leeway.
    EXPECT_TRUE(got.ends_with(":40 online") || got.ends_with(":41 online")) << got;
    EXPECT_EQ(peer::FieldList().AddText(101, got).Encode(), lines[0]) << "an ordinary line: only field 101";
    // Without a connection nothing goes out and nothing is heard.
    app->ResetSession();
    const int bells = Bells();
    const size_t sent = server.RequestsOfType(105).size();
    Run("showstats");
    Run("leechrating");
    EXPECT_EQ(bells, Bells());
    PumpFor(20ms);
    EXPECT_EQ(sent, server.RequestsOfType(105).size());
}

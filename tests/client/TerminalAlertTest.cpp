// Before any window exists an alert is text on the terminal: the words of
// its layout in the data file, filled with the alert's argument.
#include "ClientFixture.h"

#include "client/app/MyAlertLayout.h"
#include "client/app/MyClientIDs.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"

#include <vector>

namespace {

// Collects alerts as caption and text through UError's alert procedure, with no alert services
// installed, and compares them with the expected words. The fixture opens the data file that holds
// the layouts and keeps it open during a test. Alerts are set off by a dropped connection, by a
// message from the server and by direct calls with a layout number. A last test needs no
// application and feeds raw bytes to the layout parser.
struct Shown {
    std::string caption, text;
};

// The alert procedure is a lambda without captures and cannot reach the fixture, so the list is
// static. It outlives each test and has to be cleared in SetUp.
std::vector<Shown>& ShownAlerts()
{
    static std::vector<Shown> shown;
    return shown;
}

struct TerminalAlertTest : ClientTest {
    SRezFile* dataFile = nullptr;
    void SetUp() override
    {
        ClientTest::SetUp();
        // Comes after the base set-up so that it overrides any services installed there.
        CAlertServices::Install(nullptr); // no window system
        ShownAlerts().clear();
        // The text comes with its length and is copied at once, so nothing here relies on a
        // closing zero.
        UError::SetAlertProc([](const char* caption, const Uint8* text, Uint32 n) {
            ShownAlerts().push_back({caption, std::string(reinterpret_cast<const char*>(text), n)});
        });
        dataFile = UMyDataFolder::OpenDataFile();
        // A fatal failure in SetUp skips the test body, so no test goes on to compare layouts that
        // could not be loaded.
        ASSERT_NE(dataFile, nullptr) << "the data file beside the test";
    }
    void TearDown() override
    {
        URez::Close(dataFile);
        UError::SetAlertProc(nullptr);
        ClientTest::TearDown();
    }
};

} // namespace

TEST_F(TerminalAlertTest, TheConnectionLostAlertSaysSo)
{
    LogInToPeer();
    server.Close(0, true);
    ASSERT_TRUE(PumpUntil([&] { return !ShownAlerts().empty(); }));
    EXPECT_EQ("Connection Closed", ShownAlerts().back().caption);
    EXPECT_EQ("The connection to the server was lost.", ShownAlerts().back().text);
}

TEST_F(TerminalAlertTest, TheServersFarewellCarriesItsText)
{
    LogInToPeer();
    server.SendUnasked(111, peer::FieldList().AddText(101, "Banned for a day"));
    ASSERT_TRUE(PumpUntil([&] { return !ShownAlerts().empty(); }));
    EXPECT_EQ("Disconnected", ShownAlerts().back().caption);
    // The layout's words come first, then a carriage return, then the text field of the server's
    // message.
    EXPECT_EQ("The server closed the connection:\rBanned for a day", ShownAlerts().back().text);
}

TEST_F(TerminalAlertTest, LayoutsAreFilledWithTheirArgument)
{
    // The bytes D2 and D3 are curly quotes in Mac Roman. A hex escape takes in every hex digit
    // after it, so a file name starting with a digit or a letter from a to f would need the
    // literal split after the quote.
    struct Case { Int16 id; CPstr argument; const char* caption; const char* text; } cases[] = {
        {kAlertNetworkError, "Host is down"_pstr, "Network Error", "Host is down"},
        {kAlertCannotOpen, "odd.bin"_pstr, "Cannot Open",
         "\xD2odd.bin\xD3 cannot be opened by this program.  Only bookmark files can be opened."},
        {kAlertConnectRefused, nullptr, "Connection Refused",
         "The server refused the connection.  It may not accept this client, or it may be full."},
        {999, "extra"_pstr, "Alert 999", "extra"}, // no such layout: its number and the argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ShownAlerts().clear();
        EXPECT_EQ(1, app->RunAlertResource(c.id, c.argument));
        ASSERT_EQ(1u, ShownAlerts().size());
        EXPECT_EQ(c.caption, ShownAlerts()[0].caption);
        EXPECT_EQ(c.text, ShownAlerts()[0].text);
    }
}

TEST(AlertLayoutText, DamagedLayoutsGiveWhatLiesInside)
{
    // Twelve fixed bytes, then the title and the message, each led by a length byte. The count
    // constructor is needed because a literal would stop at the first zero.
    auto layout = [](const std::string& strings) {
        return std::string(12, '\0') + strings;
    };
    // Hex 20 claims 32 characters where 5 follow, so the message comes out empty and the title is
    // kept. Hex 30 claims 48 for the title, and with its end unknown the message cannot be found
    // either. Eleven bytes are refused, while exactly 12 are read as two empty strings.
    struct Case { const char* what; std::string bytes; bool read; std::string title, message; } cases[] = {
        {"whole", layout("\x05Title\x07Hi %#s!"), true, "Title", "Hi you!"},
        {"no message", layout("\x05Title"), true, "Title", ""},
        {"message past the end", layout("\x05Title\x20short"), true, "Title", ""},
        {"title past the end", layout("\x30Title"), true, "", ""},
        {"under 12 bytes", std::string(11, '\0'), false, "", ""},
        {"only the fixed part", layout(""), true, "", ""},
    };
    constexpr CPstr you = "you"_pstr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Room for a length byte and 255 characters. Both start out unset, yet their length bytes
        // are read below even when the parser returns false, so it must write them in that case
        // too.
        Uint8 title[256], message[256];
        EXPECT_EQ(c.read, MyAlertLayout::ParseText(reinterpret_cast<const Uint8*>(c.bytes.data()),
                                                   Uint32(c.bytes.size()), you, title, message));
        EXPECT_EQ(c.title, std::string(reinterpret_cast<char*>(title + 1), title[0]));
        EXPECT_EQ(c.message, std::string(reinterpret_cast<char*>(message + 1), message[0]));
    }
}

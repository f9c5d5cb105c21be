// Reading the preferences switches the chat log, the sound and the firewall
// to match, and queues the auto-connect question or nothing.
#include "ClientFixture.h"

#include "client/app/CMyChatLog.h"
#include "client/app/CMyPrefsFile.h"
#include "client/app/MyClientIDs.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UPString.h"
#include "framework/base/USound.h"
#include "tests/peer/SocksProxy.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullFileSystem.h"
#include "tests/support/PStringBytes.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Writes a Pascal string: the length in the first byte, then the bytes, with no terminator.
// "guest" becomes 5 followed by its five letters. The text must be at most 255 bytes, or the
// length byte would not match what is copied, and the slot needs one byte more than the text.
void SetText(Uint8* slot, const std::string& text)
{
    slot[0] = Uint8(text.size());
    std::memcpy(slot + 1, text.data(), text.size());
}

// Counts the messages of one id still waiting in the application's queue. The tests compare this
// count before and after a read, so messages already waiting do not disturb them.
Uint32 Queued(Uint32 id)
{
    return UMessageQueue::Count(UApplication::GetQueue(), id);
}

std::string DataFolder(const TempProgramFolder& folder)
{
    return folder.path + "/Data";
}

// Keeps the calls in order, so a test can check how often the switch was thrown as well as its
// value.
struct ToolTipRecorder : CUIServices {
    std::vector<bool> calls;
    void SetToolTipsEnabled(bool on) override { calls.push_back(on); }
};

struct PrefsApplyTest : ClientTest {
    ToolTipRecorder ui;

    void SetUp() override
    {
        ClientTest::SetUp();
        CUIServices::Install(&ui);
    }
    // CUIServices holds a pointer to a member of this fixture, so it is taken out before the
    // fixture goes. The sound switch is static, and left off it would carry into the next test.
    void TearDown() override
    {
        CUIServices::Install(nullptr);
        USound::SetEnabled(true);
        ClientTest::TearDown();
    }

    // Sets the auto-connect data in memory, not in the preferences file. The server name is the
    // same for every caller, so only the three arguments decide whether the question is queued.
    void SetAutoConnect(bool wasRead, Uint8 on, const std::string& address)
    {
        app->buildData.wasRead = wasRead;
        app->buildData.autoConnect = on;
        SetText(app->buildData.autoServerName, "Peer");
        SetText(app->buildData.autoServerAddress, address);
    }
};

} // namespace

TEST_F(PrefsApplyTest, StoredSettingsSwitchTheLogTheSoundAndTheFirewall)
{
    // The proxy starts before the preferences are written, because the port it listens on becomes
    // part of the stored firewall address.
    peer::SocksProxy proxy;
    proxy.Grant();
    std::uint16_t socksPort = proxy.Start();

    SMyPrefs stored;
    stored.options2 = kPrefsOptLogMessages;
    stored.soundBits = kPrefsSoundChat | kPrefsSoundError; // bit 0 off
    stored.options3 = kPrefsOptMagneticWindows;             // tooltips off
    SetText(stored.socksAddress, "127.0.0.1:" + std::to_string(socksPort));
    SetText(stored.userName, "guest");
    CMyPrefsFile::Write(stored, nullptr, nullptr);

    // Turned on first, so the check for off below passes only if ReadPrefs turned it off.
    USound::SetEnabled(true);
    app->ReadPrefs(nullptr);
    EXPECT_TRUE(app->chatLog->IsEnabled());
    EXPECT_TRUE(std::filesystem::exists(DataFolder(programFolder) + "/" + CMyChatLog::kFileName));
    EXPECT_FALSE(USound::IsEnabled());
    // Exactly one call, with false: the vector would also show a second call.
    EXPECT_EQ(std::vector<bool>{false}, ui.calls);
    EXPECT_EQ(kOptMoreMagneticWindows, app->options.optMore);
    EXPECT_EQ(kAddressTypeText, app->firewallAddress.type);
    EXPECT_EQ(0, app->firewallAddress.port); // the port is the text's

    ConnectToPeer();
    ASSERT_EQ(1u, proxy.Requests().size());
    EXPECT_EQ(port, proxy.Requests()[0].port);
    EXPECT_EQ(0x7F000001u, proxy.Requests()[0].address);

    // Writing takes the sound switch, whatever the bits said.
    USound::SetEnabled(true);
    // With the option bits at zero and the switch on, kPrefsSoundOn alone must come back from the
    // file.
    app->options.soundBits = 0;
    app->WritePrefs();
    SMyPrefs again;
    ASSERT_TRUE(CMyPrefsFile::Read(again, nullptr, nullptr, nullptr));
    EXPECT_EQ(Uint32(kPrefsSoundOn), again.soundBits);
    EXPECT_EQ(kPrefsOptLogMessages, again.options2);
    // Six bytes are the length byte and the five letters of "guest", so the name has gone from the
    // file to the application and back.
    EXPECT_EQ(PStringBytes("guest"_pstr), std::string(reinterpret_cast<char*>(again.userName), 6));
}

// "Log Messages" with a log that cannot be had: a full file system at the
// start, where the log's head finds no room, then a close past the file size
// limit. Each is told once, as a line the log cannot take is; the open turns
// the option off, and the preferences written next say so.
TEST_F(PrefsApplyTest, ALogThatCannotOpenOrCloseIsToldAndTheOptionFollows)
{
    FullFileSystem disk(DataFolder(programFolder));
    if (!disk.mounted)
        GTEST_SKIP() << disk.problem;
    alerts.InstallErrorAlerts();
    // The destructor removes the error alerts on each way out of the test, also when a failed
    // ASSERT returns early.
    struct Uninstall {
        ~Uninstall() { FakeAlerts::RemoveErrorAlerts(); }
    } uninstall;
    const std::string log = DataFolder(programFolder) + "/" + CMyChatLog::kFileName;
    // Reads the file afresh, so the answer is what was stored and not what the application holds
    // in memory.
    auto storedLogging = [] {
        SMyPrefs again;
        EXPECT_TRUE(CMyPrefsFile::Read(again, nullptr, nullptr, nullptr));
        return (again.options2 & kPrefsOptLogMessages) != 0;
    };

    SMyPrefs stored;
    stored.options2 = kPrefsOptLogMessages;
    // The preferences are written while there is still room; after Fill only the log should be
    // short of it.
    CMyPrefsFile::Write(stored, nullptr, nullptr);
    ASSERT_TRUE(disk.Fill());
    app->ReadPrefs(nullptr);
    EXPECT_EQ(1u, alerts.Errors().size());
    EXPECT_FALSE(app->chatLog->IsEnabled());
    EXPECT_EQ(0, app->options.logMessages) << "the option says what is so";
    EXPECT_FALSE(std::filesystem::exists(log));
    // Room comes back before the write, so the option can be stored as off. The error count
    // staying at one shows that the same failure is not told again.
    disk.Free();
    app->WritePrefs();
    EXPECT_FALSE(storedLogging());
    EXPECT_EQ(1u, alerts.Errors().size());

    // on again, with room: lines go in; off again past the file size limit
    app->options.logMessages = 1;
    // WritePrefs also applies the option: the log is open as soon as it returns.
    app->WritePrefs();
    ASSERT_TRUE(app->chatLog->IsEnabled());
    EXPECT_TRUE(storedLogging());
    // Each line is 5 + 900 = 905 bytes, so four make at least 3620, well past the limit of 2048
    // set below.
    const std::string line = "ann: " + std::string(900, 'x');
    for (int i = 0; i < 4; i++)
        app->AddChatLogEntry("Chat"_pstr, nullptr, line.data(), Uint32(line.size()));
    const std::uintmax_t size = std::filesystem::file_size(log);
    ASSERT_GT(size, 3000u);
    {
        // The limit lasts for this block only. The log is already longer than 2048 bytes, so a
        // write at its end fails while the much smaller preferences still go through.
        FileSizeLimit limit(2048); // room for the preferences, not for the log's tag
        app->options.logMessages = 0;
        app->WritePrefs();
    }
    EXPECT_EQ(2u, alerts.Errors().size()) << "the close that failed is told";
    EXPECT_FALSE(app->chatLog->IsEnabled());
    EXPECT_FALSE(storedLogging());
    // The failed close neither added to the log nor cut the lines already in it.
    EXPECT_EQ(size, std::filesystem::file_size(log));
}

TEST_F(PrefsApplyTest, FirewallPortFollowsTheText)
{
    // A text without a port gets 1080 in the port field. One with a port leaves the field 0 and
    // keeps the port in the host text, so "socks.example:1081" has length 13 + 5 = 18.
    struct Case {
        std::string text;
        Uint16 port;
        Uint8 hostLength;
    } cases[] = {
        {"socks.example", 1080, 13},
        {"socks.example:1081", 0, 18},
        {"", 1080, 0}, // no firewall: connections go direct
    };
    for (const Case& c : cases) {
        SMyPrefs stored;
        SetText(stored.socksAddress, c.text);
        CMyPrefsFile::Write(stored, nullptr, nullptr);
        app->ReadPrefs(nullptr);
        EXPECT_EQ(kAddressTypeText, app->firewallAddress.type) << c.text;
        EXPECT_EQ(c.port, app->firewallAddress.port) << c.text;
        ASSERT_EQ(c.hostLength, app->firewallAddress.host.length) << c.text;
        EXPECT_EQ(c.text, std::string(reinterpret_cast<char*>(app->firewallAddress.host.text), c.hostLength));
    }
}

TEST_F(PrefsApplyTest, UnusableFilePostsTheNoOpAndGivesTheDefaults)
{
    SetAutoConnect(true, 1, "127.0.0.1:5500"); // never asked about with an unusable file
    std::filesystem::create_directories(DataFolder(programFolder));
    const std::string path = DataFolder(programFolder) + "/" + CMyPrefsFile::kFileName;

    // missing, short, other version
    std::string files[] = {"", std::string(100, '\x07'), std::string("\x06\x00", 2) + std::string(782, '\x01')};
    // The first pass must find no file at all, so its empty entry is not written. The sizes in the
    // failure messages, 0, 100 and 784, tell which pass failed.
    bool missing = true;
    for (const std::string& bytes : files) {
        if (!missing)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        missing = false;
        // Each pass starts from values that are not the defaults, so a default found below was put
        // there by this read and not left by the pass before.
        app->iconID = 7;
        app->newsFont.size = 30;
        app->uploadedBytes = 99;
        Uint32 noOps = Queued(kMsgNoOp), autoConnects = Queued(kMsgAutoConnect);
        Uint8 record[CMyPrefsFile::kRecordSize];
        // Filled with 0xEE, so the bytes checked below must have been written by ReadPrefs.
        std::memset(record, 0xEE, sizeof record);
        app->ReadPrefs(record);

        EXPECT_EQ(noOps + 1, Queued(kMsgNoOp)) << bytes.size();
        EXPECT_EQ(autoConnects, Queued(kMsgAutoConnect)) << bytes.size();
        EXPECT_EQ(0x2F, record[2]);
        EXPECT_EQ(64, record[4]); // the main toolbar's left
        EXPECT_EQ(0, record[600]);
        EXPECT_EQ(MyPickerIcons::kDefaultIcon, app->iconID);
        EXPECT_EQ(PStringBytes("unnamed"_pstr), std::string(reinterpret_cast<char*>(app->userName), 8));
        EXPECT_EQ(0u, app->uploadedBytes);
        EXPECT_EQ(12, app->newsFont.size);
        EXPECT_EQ(kLayoutTree, app->options.fileLayout);
        EXPECT_EQ(kLayoutExplorer, app->options.newsLayout);
        EXPECT_EQ(1, app->options.dontSaveCookies);
        // the constructor's values stay
        EXPECT_EQ(0u, app->options.soundBits);
        EXPECT_EQ(0xFF, app->options.soundFlags[3]);
        EXPECT_EQ(kOptQueueTransfers | kOptShowJoinLeave, app->options.opt);
        EXPECT_EQ(kOptMoreShowToolTips, app->options.optMore);
        EXPECT_FALSE(app->chatLog->IsEnabled());
        EXPECT_EQ(0, app->firewallAddress.host.length);
    }
}

TEST_F(PrefsApplyTest, AutoConnectIsAskedOnlyWithItsData)
{
    // A readable file keeps ReadPrefs off the no-op road, so the auto-connect data alone decide.
    CMyPrefsFile::Write(SMyPrefs(), nullptr, nullptr);
    // The first case has all three conditions; each of the others lacks just one, so each
    // condition is shown to be needed.
    struct Case {
        bool wasRead;
        Uint8 on;
        std::string address;
        Uint32 posted;
    } cases[] = {
        {true, 1, "127.0.0.1:5500", 1},
        {false, 1, "127.0.0.1:5500", 0},
        {true, 0, "127.0.0.1:5500", 0},
        {true, 1, "", 0},
    };
    for (const Case& c : cases) {
        SetAutoConnect(c.wasRead, c.on, c.address);
        // The counts are taken anew for each case, because the first case may leave its question
        // waiting in the queue.
        Uint32 before = Queued(kMsgAutoConnect), noOps = Queued(kMsgNoOp);
        app->ReadPrefs(nullptr);
        EXPECT_EQ(before + c.posted, Queued(kMsgAutoConnect)) << c.wasRead << int(c.on) << c.address;
        EXPECT_EQ(noOps, Queued(kMsgNoOp));
    }
}

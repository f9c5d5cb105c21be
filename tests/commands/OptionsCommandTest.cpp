// The Options command: what Save applies and in which cases it tells the
// server (304), as one table of edits, and Cancel.
#include "ItemsWinFakes.h"

#include "client/views/CMyIconPickView.h"
#include "client/views/CMyOptIconTab.h"
#include "client/windows/options/CMyOptionsWin.h"
#include "framework/base/USound.h"

#include <filesystem>
#include <functional>

namespace {

struct FakeOptionsWin : CMyOptionsWin {
    static inline DialogScript script;
    static inline int made = 0;
    SMyOptionsPrefs prefs;
    CMyOptIconTab* icons = new CMyOptIconTab({0, 0});
    int autoUpdates = 0, soundUpdates = 0;
    ~FakeOptionsWin() override { delete icons; }
    void SetPrefs(const SMyOptionsPrefs& p) override { prefs = p; }
    void GetPrefs(SMyOptionsPrefs& out) override
    {
        out = prefs;
        if (!(prefs.options.opt & kOptAutomaticResponse))
            out.options.autoResponse[0] = 0; // not returned while the box is clear
    }
    void UpdateAutoResponse() override { ++autoUpdates; }
    void UpdateSoundBoxes() override { ++soundUpdates; }
    CMyOptIconTab* GetIconTab() override { return icons; }
    static CMyOptionsWin* Make()
    {
        ++made;
        auto* w = new FakeOptionsWin;
        script.Play(w);
        return w;
    }
};

struct OptionsCommandTest : CommandTest {
    void SetUp() override
    {
        // The base fixture comes first because programFolder, used below, belongs to it. The
        // script and the counter are static and would otherwise carry over from the test before.
        CommandTest::SetUp();
        FakeOptionsWin::script.Clear();
        FakeOptionsWin::made = 0;
        CMyOptionsWin::SetMaker(&FakeOptionsWin::Make);
        CMyItemsWin::SetMaker(&FakeItemsWin::Make);
        // Saving is expected to leave a prefs file in this folder.
        std::filesystem::create_directories(programFolder.path + "/Data");
    }
    void TearDown() override
    {
        // The makers are global settings, so they are taken back here or later tests would go on
        // getting these fakes.
        CMyOptionsWin::SetMaker(nullptr);
        CMyItemsWin::SetMaker(nullptr);
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        CommandTest::TearDown();
    }
    // Runs the command with one edit of the window's prefs before Save.
    bool SaveWith(std::function<void(FakeOptionsWin&)> edit)
    {
        // The edit is captured by value because the step runs later, inside DoOptions. The cast
        // relies on Make being the installed maker. Item 1 is Save and item 2 is Cancel; DoOptions
        // returns true for the first and false for the second.
        FakeOptionsWin::script.Then([edit](CWindow& w) { edit(static_cast<FakeOptionsWin&>(w)); }).Press(1);
        return app->DoOptions();
    }
    size_t Sent304() { return RequestsThroughMarker(304).size(); }
};

void Name(FakeOptionsWin& w, const std::string& n) { SetPstr(w.prefs.userName, n); }

} // namespace

TEST_F(OptionsCommandTest, SaveTellsTheServerOnlyOfANewIdentity)
{
    // The login has to come first, since a 304 goes out only once the session is logged in.
    LogInToPeer();
    SetPstr(app->userName, "guest");
    app->iconID = 414;
    SetPstr(app->options.autoResponse, "Away");
    // The cases share one app, so each starts from what the one before it saved and their order
    // matters. "The same again" sends nothing only because the case above it has already turned
    // the response on and stored the default text.
    struct Case {
        const char* what;
        std::function<void(FakeOptionsWin&)> edit;
        bool sent;
        std::function<void()> check;
    } cases[] = {
        {"a new name with odd bytes", [](FakeOptionsWin& w) { Name(w, "Zo\x8E\tx"); }, true,
         [&] { EXPECT_EQ("Zo**x", Str(app->userName)); }},
        {"two spaces", [](FakeOptionsWin& w) { Name(w, "  "); }, true, [&] { EXPECT_EQ("  ", Str(app->userName)); }},
        {"sounds, fonts, log and firewall", [](FakeOptionsWin& w) {
             // These edits are saved together, and none of them may cause a 304. The exclusive-or
             // flips a bit whatever its present value, so the setting is sure to change.
             w.prefs.options.soundBits ^= kSoundBitChat;
             w.prefs.fonts[2].size = 18;
             w.prefs.options.logMessages ^= 1;
             SetPstr(w.prefs.options.socksAddress, "proxy:1081");
         }, false, [&] {
             // A port written in the text leaves the port field at 0, while "proxy" alone gives
             // kDefaultSocksPort in the next case.
             EXPECT_EQ(0, app->firewallAddress.port) << "the port from the text";
             EXPECT_EQ(18, app->newsFont.size);
         }},
        {"a firewall without a port", [](FakeOptionsWin& w) { SetPstr(w.prefs.options.socksAddress, "proxy"); }, false,
         [&] { EXPECT_EQ(kDefaultSocksPort, app->firewallAddress.port); }},
        {"no icon chosen: the icon stays, the mark is set", [](FakeOptionsWin& w) {
             // With every cell deselected the window offers no icon at all. The app keeps 414 and
             // still sends a 304.
             for (std::size_t i = 0; i < MyPickerIcons::kCount; i++)
                 w.icons->GetCell(i)->SetSelected(false);
         }, true, [&] { EXPECT_EQ(414, app->iconID); }},
        {"refusing private chat", [](FakeOptionsWin& w) { w.prefs.options.opt ^= kOptRefusePrivateChat; }, true, nullptr},
        {"automatic response with an empty text", [](FakeOptionsWin& w) {
             // The box must be ticked here, or GetPrefs would blank the text on its own account
             // and the case would not test an empty entry.
             w.prefs.options.opt |= kOptAutomaticResponse;
             w.prefs.options.autoResponse[0] = 0;
         }, true, [&] { EXPECT_EQ("I'm not able to respond right now. Please try later!", Str(app->options.autoResponse)); }},
        {"the same again: nothing changed", [](FakeOptionsWin& w) { w.prefs.options.autoResponse[0] = 0; }, false, nullptr},
        {"the files layout", [](FakeOptionsWin& w) { w.prefs.options.fileLayout = kLayoutTree; }, false, [&] {
             EXPECT_FALSE(FirstItemsWin(kItemsFiles)) << "closed at once";
             EXPECT_TRUE(FirstItemsWin(kItemsNewsCategories)) << "the news windows stay";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sent304 counts everything on record, so the record is emptied to leave just this case's
        // requests.
        server.ClearRecord();
        // One window of each kind is open in every case, so that the layout case can show which
        // kind closes.
        FakeItemsWin::OpenAt(kItemsFiles, {0, 1, 0, 0, 1, 'D'});
        FakeItemsWin::OpenAt(kItemsNewsCategories, {0, 1, 0, 0, 1, 'N'});
        EXPECT_TRUE(SaveWith(c.edit));
        EXPECT_EQ(c.sent ? 1u : 0u, Sent304());
        if (c.check)
            c.check();
        EXPECT_TRUE(std::filesystem::exists(programFolder.path + "/Data/Mirolan Prefs")) << "written every time";
        EXPECT_FALSE(IsWindowOpen<CMyOptionsWin>());
        // The windows that stayed open are removed, so the next case finds only its own pair.
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
    }
}

// With both texts empty the automatic response still says something.
TEST_F(OptionsCommandTest, AnEmptyAutomaticResponseBecomesTheDefaultText)
{
    app->options.autoResponse[0] = 0;
    // The complement is computed as an int, hence the cast back to Uint8. Clearing the bit makes
    // ticking the box a real change.
    app->options.opt &= Uint8(~kOptAutomaticResponse);
    EXPECT_TRUE(SaveWith([](FakeOptionsWin& w) {
        Name(w, "guest");
        w.prefs.options.opt |= kOptAutomaticResponse;
    }));
    EXPECT_EQ("I'm not able to respond right now. Please try later!", Str(app->options.autoResponse));
}

TEST_F(OptionsCommandTest, ARefusedNameKeepsTheWindowAndCancelKeepsTheSettings)
{
    LogInToPeer();
    SetPstr(app->userName, "guest");
    app->iconID = 0;
    const Uint8 layout = app->options.fileLayout;
    const bool soundOn = USound::IsEnabled();
    server.ClearRecord(); // what the login sent
    // A single space is refused with alert 129 and the window stays open, although two spaces pass
    // in the table above. The two boxes are then pressed, and the edits made after the refusal
    // show that Cancel drops them.
    FakeOptionsWin::script
        .Then([](CWindow& w) { Name(static_cast<FakeOptionsWin&>(w), " "); })
        .Press(1)
        .Press(CMyOptionsWin::kHitAutoResponse)
        .Press(CMyOptionsWin::kHitPlaySounds)
        .Then([](CWindow& w) {
            auto& o = static_cast<FakeOptionsWin&>(w);
            EXPECT_EQ(1, o.autoUpdates);
            EXPECT_EQ(1, o.soundUpdates);
            Name(o, "changed");
            o.prefs.options.fileLayout = kLayoutExplorer;
        })
        .Press(2);
    EXPECT_FALSE(app->DoOptions());
    EXPECT_EQ(std::vector<std::string>{"alert:129"}, Events());
    EXPECT_EQ("guest", Str(app->userName));
    EXPECT_EQ(layout, app->options.fileLayout);
    // This correction holds even though the dialog was cancelled.
    EXPECT_EQ(kDefaultIconID, app->iconID) << "an icon of 0 became the default";
    EXPECT_EQ(soundOn, (app->options.soundBits & kSoundBitOn) != 0) << "the box mirrors the sound module";
    EXPECT_EQ(0u, Sent304());
}

TEST_F(OptionsCommandTest, NothingGoesOutBeforeTheLogin)
{
    // Leaving request 107 unanswered gives a live connection without a login, which is the state
    // under test.
    server.OnRequest(107, peer::Reply::Ignore()); // the login waits for its reply
    ConnectToPeer();
    ASSERT_FALSE(app->IsLoggedIn());
    EXPECT_TRUE(SaveWith([](FakeOptionsWin& w) { Name(w, "someone else"); }));
    EXPECT_EQ("someone else", Str(app->userName));
    // Pumping gives a wrongly sent request time to reach the peer before its absence is checked.
    PumpFor(20ms);
    EXPECT_TRUE(server.RequestsOfType(304).empty());
}

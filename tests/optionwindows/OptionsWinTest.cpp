// The Options window as data (the record into the controls and back) and
// the options command's run: refusals, what "Save" applies and sends, and
// what "Cancel" leaves.
#include "tests/chatwindows/MessageWindowFixture.h"

#include "client/views/CMyOptIconTab.h"
#include "framework/base/USound.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/options/CMyOptionsWin.h"
#include "framework/views/CCheckBoxView.h"
#include "framework/views/CColorView.h"
#include "framework/views/CTabbedView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace {

using OptionsDialog = ScriptedDialog<CMyOptionsWin>;

// Two ways lead into the window here. Through() fills a CMyOptionsWin and reads it back without
// the command, so it shows what the controls give before any limit is applied. Tests that call
// app->DoOptions() queue steps in OptionsDialog::script first, and the command's own run plays
// them against the window it makes.
struct OptionsWindowTest : MessageWindowTest {
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use app. The name "guest" is
        // the known value that a cancelled run has to leave in place.
        MessageWindowTest::SetUp();
        OptionsDialog::Arm();
        SetPstr(app->userName, "guest");
    }
    void TearDown() override
    {
        // The script is static and outlives the test object, so steps a failed test never reached
        // would otherwise be played into the next test's window.
        OptionsDialog::script.Clear();
        MessageWindowTest::TearDown();
    }
    // The record through a fresh window and back, as "Save" reads it.
    struct RoundTrip {
        // Starts from the defaults, not from the input record, so a value that matches the input
        // must have passed through the window's controls.
        SMyOptions options;
        CMyOptionsWin::SFonts fonts;
        std::string name, firewall;
    };
    // SetPrefs fills the controls, edit stands for the user's typing, and GetPrefs reads them into
    // a new record. DoOptions is not involved, so no value is refused or clamped: a size of 120
    // comes back as 120 here, while a save through the command makes it 50.
    static RoundTrip Through(const SMyOptions& in, const CMyOptionsWin::SFonts& fonts, const std::string& name,
                             const std::string& firewall, const std::function<void(CMyOptionsWin&)>& edit = {})
    {
        CMyOptionsWin w;
        w.SetPrefs(P(name).data(), P(firewall).data(), in, fonts);
        if (edit)
            edit(w);
        RoundTrip out;
        // Both are length-prefixed strings: one length byte plus at most 31 characters for the
        // name and 255 for the firewall. Smaller buffers could be overrun by GetPrefs.
        Uint8 n[32], f[256];
        w.GetPrefs(n, f, out.options, out.fonts);
        out.name = Str(n);
        out.firewall = Str(f);
        return out;
    }
    // Each font gets its own size, and the two colours sit on different fonts, so a row bound to
    // the wrong font shows up as a wrong number and not as an accidental match.
    static CMyOptionsWin::SFonts Fonts()
    {
        CMyOptionsWin::SFonts f;
        f.publicChat.size = 10;
        f.privateChat.size = 11;
        f.news.size = 13;
        f.viewText.size = 14;
        f.news.textColor = {0x1111, 0x2222, 0x3333};
        f.viewText.backColor = {0x4444, 0x5555, 0x6666};
        return f;
    }
};

} // namespace

TEST_F(OptionsWindowTest, TheFirewallComesBackAsItsFirstWord)
{
    // Leading blanks are skipped and the word ends at the next space or tab. The byte C3 comes
    // back as "x", which gives "prxxy". Blanks alone give an empty word, and 300 characters are
    // cut to the 255 a length byte can count.
    struct Case { std::string typed, back; } cases[] = {
        {"  10.1.2.3:1080 more", "10.1.2.3:1080"},
        {"10.1.2.3", "10.1.2.3"},
        {"pr\xC3xy\tnext", "prxxy"},
        {"   ", ""},
        {std::string(300, 'a'), std::string(255, 'a')},
    };
    for (const Case& c : cases) {
        RoundTrip r = Through({}, Fonts(), "me", "", [&](CMyOptionsWin& w) {
            w.GetFirewallField()->SetText(c.typed.data(), Uint32(c.typed.size()));
        });
        EXPECT_EQ(c.back, r.firewall) << c.typed;
    }
}

TEST_F(OptionsWindowTest, SizesReadAsUnsignedNumbersAndRowsBindByName)
{
    // Reading starts after leading blanks and stops at the first non-digit, so "12pt" is 12 and
    // "abc" is 0. A minus sign wraps within 16 bits: 65536 - 5 = 65531. The twelve nines end at
    // 65535 and not at 4095, which their low 16 bits alone would give.
    struct Case { std::string typed; Uint16 size; } cases[] = {
        {"12pt", 12}, {"", 0}, {"  009", 9}, {"120", 120}, {"-5", 65531}, {"999999999999", 65535}, {"abc", 0},
    };
    for (const Case& c : cases) {
        RoundTrip r = Through({}, Fonts(), "me", "", [&](CMyOptionsWin& w) {
            w.GetSizeField(CMyOptionsWin::kRowViewText)->SetText(c.typed.data(), Uint32(c.typed.size()));
        });
        EXPECT_EQ(c.size, r.fonts.viewText.size) << c.typed;
        // Typing into the View Text row must leave its neighbour alone: 13 is the size Fonts()
        // gave to news.
        EXPECT_EQ(13, r.fonts.news.size) << "the News Posts row is the news font";
    }
    // The other direction: what SetPrefs shows in each row. The null firewall is part of the
    // check, as SetPrefs has to accept it.
    CMyOptionsWin w;
    w.SetPrefs(P("me").data(), nullptr, {}, Fonts());
    EXPECT_EQ("14", FieldText(w.GetSizeField(CMyOptionsWin::kRowViewText)));
    EXPECT_EQ("13", FieldText(w.GetSizeField(CMyOptionsWin::kRowNewsPosts)));
    EXPECT_EQ((SColor{0x1111, 0x2222, 0x3333}), w.GetTextColorView(CMyOptionsWin::kRowNewsPosts)->GetColor());
    EXPECT_EQ((SColor{0x4444, 0x5555, 0x6666}), w.GetBackColorView(CMyOptionsWin::kRowViewText)->GetColor());
}

// The size fields write in the plain 9-point face of the tab titles, not
// in the headings' face above them.
TEST_F(OptionsWindowTest, TheSizeFieldsUseThePlainNinePointFace)
{
    CMyOptionsWin w;
    for (Uint32 row = 0; row < CMyOptionsWin::kRowCount; row++) {
        SCOPED_TRACE(row);
        // Asks the field's text engine for the font really in use. The pointer may be null, so the
        // ASSERT below has to stop the test before faceName is read.
        const SFontDesc* font = UEditText::GetFont(w.GetSizeField(row)->GetEngine());
        ASSERT_NE(nullptr, font);
        EXPECT_STREQ("MS Sans Serif", font->faceName);
        EXPECT_EQ(9, font->size);
        EXPECT_EQ(0, font->style);
    }
}

// Return and keypad Enter in any field are the window's (its default
// button): no field takes them or puts a line break into its text.
TEST_F(OptionsWindowTest, ReturnAndEnterAreLeftToTheWindowByEveryField)
{
    CMyOptionsWin w;
    // The fields are held as plain CTextView pointers so that one loop can treat them alike; the
    // name beside each only labels a failure.
    std::vector<std::pair<const char*, CTextView*>> fields = {
        {"name", w.GetNameField()}, {"response", w.GetAutoResponseField()}, {"firewall", w.GetFirewallField()}};
    for (Uint32 row = 0; row < CMyOptionsWin::kRowCount; row++)
        fields.push_back({"size", w.GetSizeField(row)});
    for (const auto& [what, field] : fields) {
        SCOPED_TRACE(what);
        // "12" suits a size field as well as a text field, so the same before and after comparison
        // works for all of them.
        field->SetText("12", 2);
        for (Uint16 code : {Uint16(kKeyCodeReturn), Uint16(kKeyCodeKeypadEnter)}) {
            SKeyEvent key;
            key.keyCode = code;
            key.character = '\r';
            // False means the key was not taken, which leaves it to the window. The text is
            // compared as well, because a field could insert the line break and still return
            // false.
            EXPECT_FALSE(field->KeyDown(key));
        }
        EXPECT_EQ("12", FieldText(field));
    }
}

TEST_F(OptionsWindowTest, FlagsLayoutsAndSoundsComeBackWithNothingElse)
{
    // Flags are set as widely as their types allow, so that bits without a control are seen to
    // drop out on the way back instead of being passed through.
    SMyOptions in;
    in.opt = 0xFF;
    in.logMessages = 1;
    in.optMore = kOptMoreShowToolTips | kOptMoreMagneticWindows | kOptMoreTunnel;
    in.dontSaveCookies = 1;
    in.fileLayout = 7; // shows Paned, comes back 2
    in.newsLayout = kLayoutTree;
    std::memset(in.soundFlags, 0xFF, sizeof(in.soundFlags));
    in.soundBits = 0xFFFFFFFF;
    SetPstr(in.autoResponse, "away");
    RoundTrip r = Through(in, Fonts(), "me", "");
    EXPECT_EQ(0xFF, r.options.opt);
    EXPECT_EQ(1, r.options.logMessages);
    EXPECT_EQ(in.optMore, r.options.optMore);
    EXPECT_EQ(1, r.options.dontSaveCookies);
    EXPECT_EQ(kLayoutExplorer, r.options.fileLayout);
    EXPECT_EQ(kLayoutTree, r.options.newsLayout);
    // Bit 2 (the board's sound) and everything beyond the ten boxes: zero.
    EXPECT_EQ(0x3FBu, r.options.soundBits);
    // The flag went in as 0xFF and comes back as 1: the value is made anew from the box's mark,
    // not copied from the input.
    EXPECT_EQ(1, r.options.soundFlags[0]);
    for (int i = 1; i < 16; i++)
        EXPECT_EQ(0, r.options.soundFlags[i]) << i;
    EXPECT_EQ("away", Str(r.options.autoResponse));
    // Unmarking the master keeps the marks of the others; their bits still come back.
    r = Through(in, Fonts(), "me", "", [](CMyOptionsWin& w) {
        // Box 0 is the master and stands for bit 0, so clearing it turns 0x3FB into 0x3FA.
        // UpdateSoundBoxes then disables the dependent boxes but not the master, which must stay
        // usable to switch them on again. A disabled box keeps its mark, hence the other bits are
        // unchanged.
        w.GetSoundBox(0)->SetMark(kMarkClear);
        w.UpdateSoundBoxes();
        EXPECT_FALSE(w.GetSoundBox(5)->IsEnabled());
        EXPECT_TRUE(w.GetSoundBox(0)->IsEnabled());
    });
    EXPECT_EQ(0x3FAu, r.options.soundBits);
}

TEST_F(OptionsWindowTest, TheResponseFieldShowsWithItsBoxAndIsReadOnlyThen)
{
    SMyOptions in;
    SetPstr(in.autoResponse, "stored");
    CMyOptionsWin w;
    w.SetPrefs(P("me").data(), nullptr, in, Fonts());
    // in.opt is 0, so the automatic response box is clear and its field starts hidden although a
    // text is stored.
    EXPECT_FALSE(w.GetAutoResponseScroller()->IsVisible());
    EXPECT_EQ(1u, w.GetTabs()->GetCurrentTab());
    SMyOptions out;
    // A value planted in the output record: if GetPrefs wrote the hidden field's text, "stored"
    // would replace "kept".
    SetPstr(out.autoResponse, "kept");
    CMyOptionsWin::SFonts f;
    // Null for the name and the firewall is allowed and leaves those two out of the reading.
    w.GetPrefs(nullptr, nullptr, out, f);
    EXPECT_EQ("kept", Str(out.autoResponse)) << "not read while the box is clear";
    in.opt = kOptAutomaticResponse;
    CMyOptionsWin v;
    v.SetPrefs(P("me").data(), nullptr, in, Fonts());
    EXPECT_TRUE(v.GetAutoResponseScroller()->IsVisible());
    // Longer than the record holds: of the 200 characters typed, the first 127 come back.
    v.GetAutoResponseField()->SetText(std::string(200, 'r').data(), 200);
    SMyOptions got;
    v.GetPrefs(nullptr, nullptr, got, f);
    EXPECT_EQ(std::string(127, 'r'), Str(got.autoResponse));
}

TEST_F(OptionsWindowTest, NamesAreCleanedAndASpaceAloneIsRefused)
{
    // Empty and a single space are refused, but two spaces pass unchanged. The tab and the byte 8E
    // each become "*", and 40 characters are cut to 31.
    struct Case { std::string typed; std::string stored; bool refused; } cases[] = {
        {" ", "", true},
        {"", "", true},
        {"  ", "  ", false},
        {"a\tb\x8E", "a*b*", false},
        {std::string(40, 'n'), std::string(31, 'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one app, so the name, the alerts and the event list are reset each time;
        // an alert left from a refused case would make the next one look refused too.
        SetPstr(app->userName, "before");
        alerts.shown.clear();
        ordered.shown.clear();
        Events().clear();
        OptionsDialog::Arm();
        // Save ends the run for an accepted name, and the Cancel after it is not reached. For a
        // refused name the window stays up, and Cancel is what lets DoOptions return, with false.
        OptionsDialog::script
            .Then([&](CWindow& w) {
                CTextView* name = static_cast<CMyOptionsWin&>(w).GetNameField();
                name->SetText(c.typed.data(), Uint32(c.typed.size()));
            })
            .Press(CMyOptionsWin::kHitSave)
            .Press(CMyOptionsWin::kHitCancel);
        const bool saved = app->DoOptions();
        EXPECT_EQ(!c.refused, saved);
        EXPECT_EQ(c.refused ? "before" : c.stored, Str(app->userName));
        // The refusal is recognised by alert 129 in the event list, which must appear for refused
        // names and be absent for the others.
        const bool alerted = std::find(Events().begin(), Events().end(), "alert:129") != Events().end();
        EXPECT_EQ(c.refused, alerted);
    }
}

TEST_F(OptionsWindowTest, AFirewallLongerThanThePreferencesKeepIsRefusedAtSave)
{
    SetPstr(app->options.socksAddress, "old:1080");
    // One character more than the 127 allowed. The field itself gives back up to 255, so the limit
    // can only show when the command handles Save.
    const std::string longWord(128, 'f');
    OptionsDialog::script
        .Then([&](CWindow& w) {
            static_cast<CMyOptionsWin&>(w).GetFirewallField()->SetText(longWord.data(), Uint32(longWord.size()));
        })
        .Press(CMyOptionsWin::kHitSave)
        .Then([&](CWindow& w) {
            // The first Save was refused inside the same run, so this step still finds the window
            // and can correct the field before saving again.
            EXPECT_TRUE(w.IsVisible()) << "the window stays";
            static_cast<CMyOptionsWin&>(w).GetFirewallField()->SetText("10.1.2.3", 8);
        })
        .Press(CMyOptionsWin::kHitSave);
    EXPECT_TRUE(app->DoOptions());
    ASSERT_FALSE(ordered.shown.empty());
    EXPECT_EQ("The SOCKS firewall address can be at most 127 characters long.", ordered.shown[0].text);
    EXPECT_EQ("10.1.2.3", Str(app->options.socksAddress));
    // The corrected address names no port, and 1080 is the port in the parsed address.
    EXPECT_EQ(1080, app->firewallAddress.port);
}

TEST_F(OptionsWindowTest, SaveAppliesAndSendsTheIdentityCancelKeepsAllButIconAndSound)
{
    LogInToPeer();
    // Icon 0 becomes 414 as soon as the window is filled. Cancel does not undo that, so
    // app->iconID is 414 after a run that returned false.
    app->iconID = 0;
    app->options.soundBits = kSoundBitMsgBoard; // no control: comes back 0
    // A leftover value in a flag beyond the first; saving must write it back as 0.
    app->options.soundFlags[3] = 0x55;
    app->newsFont.size = 12;
    // Cancel: only the icon 0 has become 414.
    OptionsDialog::script.Then([](CWindow& w) {
        auto& o = static_cast<CMyOptionsWin&>(w);
        EXPECT_EQ(414, o.GetIconTab()->GetSelectedIcon());
        Int32 h = 0, v = 0;
        o.GetIconTab()->GetScroller()->GetScrollPosition(h, v);
        EXPECT_EQ(656, v);
        o.GetNameField()->SetText("changed", 7);
    }).Press(CMyOptionsWin::kHitCancel);
    // The name typed before Cancel is dropped with the window, so app still holds "guest".
    EXPECT_FALSE(app->DoOptions());
    EXPECT_EQ(414, app->iconID);
    EXPECT_EQ("guest", Str(app->userName));

    // Save with a new name, the response on and emptied, a size out of range.
    OptionsDialog::script.Then([](CWindow& w) {
        auto& o = static_cast<CMyOptionsWin&>(w);
        o.GetNameField()->SetText("Newcomer", 8);
        o.GetSizeField(CMyOptionsWin::kRowNewsPosts)->SetText("120", 3);
        o.GetAutoResponseField()->SetText("", 0);
    })
        .Press(CMyOptionsWin::kHitSave);
    // These settings come after the script is queued but before DoOptions makes the window. The
    // steps run only inside that call, so they find the response switched on and "away" in its
    // field.
    app->options.opt |= kOptAutomaticResponse;
    SetPstr(app->options.autoResponse, "away");
    EXPECT_TRUE(app->DoOptions());
    EXPECT_EQ("Newcomer", Str(app->userName));
    // The typed 120 is pulled down to 50 on the way into the app's font.
    EXPECT_EQ(50, app->newsFont.size);
    // The emptied response is replaced by the standard answer instead of being stored empty.
    EXPECT_EQ("I'm not able to respond right now. Please try later!", Str(app->options.autoResponse));
    EXPECT_EQ(0u, app->options.soundBits & kSoundBitMsgBoard);
    EXPECT_EQ(0, app->options.soundFlags[3]);
    // The last 304 is the one this save sent; its field 102 carries the new name.
    auto sent = RequestsThroughMarker(304);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ("Newcomer", sent.back().fields.Text(102));

    // Only fonts changed: saved, written, nothing sent.
    const size_t before = sent.size();
    // The size 2 is raised to 4, the lower end of the range. The 304 count must stay as it was,
    // since fonts are not part of the identity.
    OptionsDialog::script.Then([](CWindow& w) {
        static_cast<CMyOptionsWin&>(w).GetSizeField(CMyOptionsWin::kRowPublicChat)->SetText("2", 1);
    }).Press(CMyOptionsWin::kHitSave);
    EXPECT_TRUE(app->DoOptions());
    EXPECT_EQ(4, app->publicChatFont.size);
    EXPECT_EQ(before, RequestsThroughMarker(304).size());
}

// The response text is weighed against the stored one: only a change
// marks the identity for 304, and only an emptied field takes the standard
// answer.
TEST_F(OptionsWindowTest, TheResponseTextChangesOnlyWhenTypedOtherwise)
{
    const std::string standard = "I'm not able to respond right now. Please try later!";
    // The typed text is compared with the stored one before the standard answer is put in. An
    // emptied field over the stored standard therefore still sends a 304, though the kept text is
    // the same. Empty over empty is no change and stays empty. With the response off, the typed
    // text is ignored.
    struct Case {
        bool on;
        std::string stored, typed, kept;
        bool sent;
    } cases[] = {
        {true, "away", "", standard, true},
        {true, "", "", "", false},
        {true, "away", "away", "away", false},
        {true, "away", "back soon", "back soon", true},
        {true, standard, "", standard, true},
        {false, "away", "ignored", "away", false},
    };
    LogInToPeer();
    // Starts with 414, since icon 0 would be turned into 414 by the window and that change could
    // send a 304 of its own.
    app->iconID = 414;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + "|" + c.typed);
        // Only the response bit is switched; the other option bits pass from case to case
        // unchanged.
        app->options.opt = Uint8(c.on ? (app->options.opt | kOptAutomaticResponse)
                                      : (app->options.opt & ~kOptAutomaticResponse));
        SetPstr(app->options.autoResponse, c.stored);
        // Requests pile up over the cases, so each case measures its own difference: one more 304
        // if the identity changed, none otherwise.
        const size_t before = RequestsThroughMarker(304).size();
        OptionsDialog::script.Then([&](CWindow& w) {
            static_cast<CMyOptionsWin&>(w).GetAutoResponseField()->SetText(c.typed.data(), Uint32(c.typed.size()));
        }).Press(CMyOptionsWin::kHitSave);
        EXPECT_TRUE(app->DoOptions());
        EXPECT_EQ(c.kept, Str(app->options.autoResponse));
        const auto sent = RequestsThroughMarker(304);
        EXPECT_EQ(before + (c.sent ? 1 : 0), sent.size());
        if (c.sent && !sent.empty()) {
            // Field 215 carries the response text, and it must be the kept text: the standard
            // answer when the field was emptied.
            EXPECT_EQ(c.kept, sent.back().fields.Text(215));
        }
    }
}

// Beside the toolbar button and Ctrl+F1: the menu's item and the
// desktop's request for the preferences.
TEST_F(OptionsWindowTest, TheMenuAndThePreferencesRequestOpenTheWindow)
{
    // Three entries to one command: the menu command 317, a menu message with the pair 131 and 17,
    // and the preferences message without data.
    const std::function<void()> roads[] = {
        [&] { app->HandleMenuCommand(0, 317); },
        [&] {
            const Int16 item[2] = {131, 17};
            app->HandleMessage(nullptr, kMsgMenuCommand, item, sizeof(item));
        },
        [&] { app->HandleMessage(nullptr, kMsgShowPreferences, nullptr, 0); },
    };
    int n = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(n++);
        // Armed anew for each road so that the count of windows made is 1 every time and does not
        // add up over the loop.
        OptionsDialog::Arm();
        OptionsDialog::script.Press(CMyOptionsWin::kHitCancel);
        road();
        EXPECT_EQ(1, OptionsDialog::made);
        EXPECT_TRUE(OptionsDialog::script.Finished());
        // The call has returned, so the cancelled window must be gone; one left open would get in
        // the way of the next road.
        EXPECT_FALSE(IsWindowOpen<CMyOptionsWin>());
    }
}

TEST_F(OptionsWindowTest, ASecondRequestWhileTheWindowIsUpOnlyBeeps)
{
    int bells = 0;
    // Starts as true so that the test fails if the scripted step never runs and the nested call
    // never sets it.
    bool second = true;
    OptionsDialog::script.Then([&](CWindow&) {
        // The bell count is taken inside the run, just before the second request, so the
        // difference of one belongs to that request. The nested DoOptions must return at once with
        // false, or the script would never get to its Cancel.
        bells = Bells();
        second = app->DoOptions();
    }).Press(CMyOptionsWin::kHitCancel);
    EXPECT_FALSE(app->DoOptions());
    EXPECT_FALSE(second);
    EXPECT_EQ(bells + 1, Bells());
}

TEST_F(OptionsWindowTest, HitsFiveAndSixKeepTheFieldAndTheSoundBoxesInStep)
{
    OptionsDialog::script
        .Then([](CWindow& w) {
            auto& o = static_cast<CMyOptionsWin&>(w);
            // Sound is switched off further down, before DoOptions is called, so the dependent
            // boxes begin disabled.
            EXPECT_FALSE(o.GetSoundBox(3)->IsEnabled());
            o.GetSoundBox(0)->SetMark(kMarkOn);
            o.GetAutoResponseField()->SetText("typed", 5);
            // The script sets the mark itself and then delivers the hit that a click would have
            // sent. The handling of that hit is what enables the other boxes, as the next step
            // checks.
            DialogScript::Hit(w, CMyOptionsWin::kHitPlaySounds, kTextHitChanged);
        })
        .Then([](CWindow& w) {
            auto& o = static_cast<CMyOptionsWin&>(w);
            EXPECT_TRUE(o.GetSoundBox(3)->IsEnabled());
            // The close hit must not end this run; the next step still finds the window visible.
            DialogScript::Hit(w, kCloseHitID, kHitClose); // ignored
        })
        .Then([](CWindow& w) {
            auto& o = static_cast<CMyOptionsWin&>(w);
            EXPECT_TRUE(w.IsVisible());
            // Shows the field against the state of its box on purpose, so that the hit has
            // something to put right.
            o.GetAutoResponseScroller()->SetVisible(true);
            DialogScript::Hit(w, CMyOptionsWin::kHitAutoResponse, kTextHitChanged);
        })
        .Then([](CWindow& w) {
            // The box is clear, so hit 5 keeps the field hidden; its text stays.
            auto& o = static_cast<CMyOptionsWin&>(w);
            EXPECT_FALSE(o.GetAutoResponseScroller()->IsVisible());
            EXPECT_EQ("typed", FieldText(o.GetAutoResponseField()));
        })
        .Press(CMyOptionsWin::kHitCancel);
    // Runs before any scripted step, as the steps wait for the DoOptions call below.
    USound::SetEnabled(false);
    EXPECT_FALSE(app->DoOptions());
    EXPECT_TRUE(OptionsDialog::script.Finished());
}

TEST_F(OptionsWindowTest, ANewColourAndIdZeroHitsKeepTheWindowOpen)
{
    // A swatch reports its new colour with id 0: the loop goes on.
    OptionsDialog::script
        .Then([](CWindow& w) {
            auto& o = static_cast<CMyOptionsWin&>(w);
            // The colour is set on the view first and the hit follows. If id 0 ended the loop, the
            // Save after it would not be played and the colour would not reach publicChatFont.
            o.GetTextColorView(CMyOptionsWin::kRowPublicChat)->SetColor({0xFFFF, 0, 0});
            DialogScript::Hit(w, 0);
        })
        .Press(CMyOptionsWin::kHitSave);
    EXPECT_TRUE(app->DoOptions());
    EXPECT_EQ((SColor{0xFFFF, 0, 0}), app->publicChatFont.textColor);
}

// A new layout closes the open windows of its kind; the same layout leaves them.
TEST_F(OptionsWindowTest, ANewFileLayoutClosesTheFilesWindows)
{
    LogInToPeer();
    // Matches the layout the window below is made with, so the first save has no change of layout
    // to act on.
    app->options.fileLayout = kLayoutList;
    CMyItemsWin* files = CMyItemsWin::New(kItemsFiles, kLayoutList, nullptr, nullptr, 0, 0);
    ASSERT_NE(nullptr, files);
    // The serial is taken while the window is alive. After closing, the pointer must not be
    // followed; IsLive needs the pair to tell this window from a later one at the same address.
    const Uint32 serial = files->GetSerial();

    OptionsDialog::script.Press(CMyOptionsWin::kHitSave);
    EXPECT_TRUE(app->DoOptions());
    EXPECT_TRUE(CWindow::IsLive(files, serial)) << "the layout stayed";

    OptionsDialog::script.Then([](CWindow& w) {
        auto& o = static_cast<CMyOptionsWin&>(w);
        // Both marks are set by hand so that exactly one of the two radios is on; index 1 stands
        // for the tree layout.
        o.GetFileLayoutRadio(0)->SetMark(kMarkClear);
        o.GetFileLayoutRadio(1)->SetMark(kMarkOn);
    }).Press(CMyOptionsWin::kHitSave);
    EXPECT_TRUE(app->DoOptions());
    EXPECT_EQ(kLayoutTree, app->options.fileLayout);
    EXPECT_FALSE(CWindow::IsLive(files, serial)) << "closed for the new layout";
    // The window must also have left the app's own list, where a dead entry would be followed
    // later.
    EXPECT_EQ(0u, app->fileWinList.GetCount());
}

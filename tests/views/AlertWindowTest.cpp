/*
 * Runs alerts as a user would meet them and checks their layout, sound and answer. An alert blocks
 * its caller, so each test first posts its input with Answer and then starts the wait; the posted
 * turns note what the alert looks like, wait until it is active, and then press keys or buttons.
 * The fixture's shown and shownSerial carry the window from those turns back to the test. Fixed
 * font metrics and a hand-moved clock keep sizes and timing the same on every run.
 */
#include "../support/ManualLoop.h"
#include "../support/OffscreenScreen.h"

#include "framework/base/UError.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/base/USound.h"
#include "framework/ui/CWindow.h"
#include "framework/views/UAlertWindow.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/graphics/font.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Display = platform::display::OffscreenDisplay;

// Copies a handle's bytes into a string. The length comes from the handle's size, as the text
// needs no closing zero; a null handle gives an empty string.
std::string Text(SHandle h)
{
    if (!h)
        return "";
    // Keeps the data in place while it is copied, and lets go when the function returns.
    StHandleLocker lock(h);
    return std::string(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(h));
}

// Null when the window has no view or its view is not a container, and the helpers below then find
// nothing.
CContainerView* PanelOf(CWindow* w) { return dynamic_cast<CContainerView*>(w->GetView()); }

CView* ViewWithID(CWindow* w, Uint32 id)
{
    CContainerView* panel = PanelOf(w);
    CView* v = nullptr;
    // GetNextView moves i on by itself, which is why the loop has no step. Only the panel's direct
    // children are seen, and the first with a matching id wins.
    for (Uint32 i = 0; panel && panel->GetNextView(v, i);)
        if (v->GetID() == id)
            return v;
    return nullptr;
}

// Also inside the panel's scroller.
CView* ViewWithIDDeep(CWindow* w, Uint32 id)
{
    // The panel's direct children come first, so a match there hides one deeper down.
    if (CView* v = ViewWithID(w, id))
        return v;
    CContainerView* panel = PanelOf(w);
    CView* v = nullptr;
    for (Uint32 i = 0; panel && panel->GetNextView(v, i);) {
        auto* inner = dynamic_cast<CViewContainer*>(v);
        CView* child = nullptr;
        for (Uint32 j = 0; inner && inner->GetNextView(child, j); ++j)
            if (child->GetID() == id)
                return child;
    }
    return nullptr;
}

Uint32 CountButtons(CWindow* w)
{
    Uint32 n = 0;
    CContainerView* panel = PanelOf(w);
    CView* v = nullptr;
    // Counts by type and not by id, so a button with an unexpected id is found too. Each
    // comparison adds 1 or 0.
    for (Uint32 i = 0; panel && panel->GetNextView(v, i);)
        n += dynamic_cast<CButtonView*>(v) != nullptr;
    return n;
}

// Alerts on the off-screen display, measured with the fixed-metric font (6
// pixels a character, 10 a line), answered by input injected while they
// wait; meanwhile the manual clock moves 10 ms a turn of the loop, so the
// buttons' 150 ms flash ends.
struct AlertFixture : ::testing::Test {
    // Declared before the screen, so the loop is made first and destroyed last.
    ManualLoop loop;
    OffscreenScreen screen;
    SRezFile* data = nullptr;
    // What the first turn of the wait saw.
    int bellsWhenShown = -1;
    Uint32 channelsWhenShown = 0;
    bool visibleWhenShown = false;
    // Kept together with its serial, so that IsLive can be asked about the alert after it has been
    // deleted.
    CWindow* shown = nullptr;
    Uint64 shownSerial = 0;

    void SetUp() override
    {
        // Set before any alert is built, since the expected bounds follow from these metrics.
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        platform::sound::SetBackend(platform::sound::Backend::Discard);
        USound::SetEnabled(true);
        UApplication::Init();
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        data = URez::OpenFromPath(name);
    }
    void TearDown() override
    {
        // Windows go first, while the loop, the resource file and the font provider they may use
        // are still there.
        CWindow::DeleteAll();
        // Lets sounds that are still playing end before the backend is changed. The number of
        // turns is limited, so a channel that stays open doesn't keep the test here for good.
        for (int i = 0; i < 200 && USound::CountChannels() > 0; ++i)
            loop.loop->Pump(platform::PumpMode::WaitForEvents);
        URez::Close(data);
        ManualLoop::Drain();
        platform::sound::SetBackend(platform::sound::Backend::Alsa);
        platform::graphics::SetFontProvider(nullptr);
    }
    Display& display() { return screen.display; }
    static platform::display::WindowId Id(CWindow* w) { return w->GetRecord()->window; }

    // While the next alert waits: record what the first turn sees, then,
    // once the alert is the active window (as a user would see it), answer.
    void Answer(std::function<void(CWindow*)> input)
    {
        // Must be called before the alert is run: the post waits in the loop until the alert's own
        // wait turns it. Input is not sent here yet, because the alert may be visible but not
        // active.
        loop.loop->Post([this, input] {
            shown = CWindow::GetFront(kWindowLayerModal);
            // With no modal window the serial is 0; the turns that follow then find no live window
            // and end in the failure in Tick.
            shownSerial = shown ? shown->GetSerial() : 0;
            bellsWhenShown = display().Bells();
            channelsWhenShown = USound::CountChannels();
            visibleWhenShown = shown && shown->IsVisible();
            // 500 turns of 10 ms give the alert 5 seconds on the manual clock to become active.
            Tick(input, 500);
        });
    }
    // Posts itself again with one turn less, one step for each turn of the loop. Once the input is
    // given, the remaining turns go on with an empty function only to move the clock: a 150 ms
    // flash needs 15 of them, and without them the alert would not finish.
    void Tick(std::function<void(CWindow*)> input, int turns)
    {
        if (turns == 0) {
            // Input that is still here was never given, so nothing would end the wait. After an
            // answer the function is empty and the turns simply stop.
            if (input) {
                ADD_FAILURE() << "the alert never became the active window";
                UApplication::Quit(); // ends the wait rather than hang
            }
            return;
        }
        loop.loop->Post([this, input, turns] {
            loop.clock.Advance(10);
            std::function<void(CWindow*)> pending = input;
            // The order matters: shown may be null or deleted, so its panel is only asked once
            // IsLive has agreed.
            if (pending && CWindow::IsLive(shown, shownSerial) && PanelOf(shown)->GetState() == kViewActive) {
                // The input may delete the window. It is cleared right after, so later turns don't
                // look at shown again and the input is given once.
                pending(shown);
                pending = nullptr;
            }
            Tick(pending, turns - 1);
        });
    }
    void Key(CWindow* w, Uint16 code, char32_t character, unsigned modifiers = 0)
    {
        display().KeyDown(Id(w), code, character, modifiers);
        display().KeyUp(Id(w), code, character, modifiers);
    }
    void Click(CWindow* w, Uint32 buttonID)
    {
        // Clicks the middle of the button: bounds of 245, 67, 335, 93 give 290, 80. The id must
        // belong to a direct child of the panel, as the result is used without a check.
        const SRect r = ViewWithID(w, buttonID)->GetBounds();
        const Int32 x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        display().Move(Id(w), x, y);
        display().Press(Id(w), 1, x, y);
        display().Release(Id(w), 1, x, y);
    }
};

constexpr CPstr kTitle = "Server Message"_pstr;
// 38 characters at 6 pixels each are 228 wide, which fits on one line of the message label. The
// calls pass sizeof - 1 to leave out the closing zero.
const char kOneLine[] = "The connection to the server was lost.";

TEST_F(AlertFixture, IconAndOneLineTakeTheLayoutsNumbers)
{
    // The alert is built but comes back hidden, so its layout can be checked before WaitForButton
    // shows it.
    CWindow* w = UAlert::ShowCustom(kTitle, kOneLine, sizeof(kOneLine) - 1, 12, kAlertIconStop, kAlertSoundNone, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(w->GetLayer(), kWindowLayerModal);
    SRect content;
    w->GetBounds(content);
    EXPECT_EQ(content.Width(), 345);
    EXPECT_EQ(content.Height(), 100);
    EXPECT_EQ(display().GetTitle(Id(w)), "Server Message");
    // The button ends 10 pixels from the right edge (345 - 335) and 7 from the bottom (100 - 93).
    EXPECT_EQ(ViewWithID(w, 1)->GetBounds(), (SRect{245, 67, 335, 93}));
    auto* label = dynamic_cast<CLabelView*>(ViewWithID(w, kAlertMessageID));
    ASSERT_NE(label, nullptr);
    // The text starts at 60 to leave room for the icon; the alerts without one further down start
    // at 10.
    EXPECT_EQ(label->GetBounds(), (SRect{60, 10, 335, 26}));
    EXPECT_EQ(Text(label->GetText()), kOneLine);
    EXPECT_EQ(CountButtons(w), 1u);

    Answer([this](CWindow* a) { Key(a, kKeyCodeReturn, '\r'); });
    // The result is the id of the button, counted from 1.
    EXPECT_EQ(UAlert::WaitForButton(w), 1);
    EXPECT_TRUE(visibleWhenShown);
    EXPECT_TRUE(CWindow::IsLive(w, w->GetSerial())); // the caller deletes a shown alert
    delete w;
}

TEST_F(AlertFixture, DeleteAndCancelAnswerByKeyAndClick)
{
    struct Case {
        const char* name;
        std::function<void(AlertFixture&, CWindow*)> input;
        Uint16 expect;
    } cases[] = {
        {"Escape", [](AlertFixture& f, CWindow* w) { f.Key(w, kKeyCodeEscape, 0x1B); }, 2},
        {"Return", [](AlertFixture& f, CWindow* w) { f.Key(w, kKeyCodeReturn, '\r'); }, 1},
        {"keypad Enter", [](AlertFixture& f, CWindow* w) { f.Key(w, kKeyCodeKeypadEnter, '\r'); }, 1},
        {"Escape on a focused Delete",
         [](AlertFixture& f, CWindow* w) {
             // Tab moves the focus first, so this shows that Escape means Cancel wherever the
             // focus is.
             f.Key(w, kKeyCodeTab, '\t');
             f.Key(w, kKeyCodeEscape, 0x1B);
         },
         2},
        {"click Delete", [](AlertFixture& f, CWindow* w) { f.Click(w, 1); }, 1},
        {"click Cancel", [](AlertFixture& f, CWindow* w) { f.Click(w, 2); }, 2},
        {"a close request is no answer",
         [](AlertFixture& f, CWindow* w) {
             f.display().AskToClose(Id(w));
             f.Key(w, kKeyCodeEscape, 0x1B);
         },
         2},
    };
    static constexpr CPstr kLogin = "guest"_pstr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holding c by reference works because RunResource below returns within the same round of
        // the loop. The layout is checked in here, as the window exists only during the run.
        Answer([this, &c](CWindow* w) {
            EXPECT_EQ(display().GetTitle(Id(w)), "Delete Account");
            auto* label = dynamic_cast<CLabelView*>(ViewWithID(w, kAlertMessageID));
            ASSERT_NE(label, nullptr);
            EXPECT_NE(Text(label->GetText()).find("guest"), std::string::npos);
            // Delete is the default button at the right, Cancel left of it
            EXPECT_GT(ViewWithID(w, 1)->GetBounds().left, ViewWithID(w, 2)->GetBounds().left);
            EXPECT_TRUE(static_cast<CButtonView*>(ViewWithID(w, 1))->GetLook() & kButtonDefault);
            c.input(*this, w);
        });
        // The login is put into the resource's message, which is why the label has to contain
        // "guest".
        EXPECT_EQ(UAlert::RunResource(144, kLogin), c.expect);
        EXPECT_FALSE(CWindow::IsLive(shown, shownSerial)); // gone when the run returns
        // Throws away the turns of Tick that are left after the answer, so they don't run into the
        // next case.
        ManualLoop::Drain();
    }
}

TEST_F(AlertFixture, AThirdTitleWithoutASecondShowsOneButton)
{
    static constexpr CPstr kDelete = "Delete"_pstr;
    static constexpr CPstr kThird = "Third"_pstr;
    SAlertRecord r;
    r.iconID = kAlertIconCaution;
    r.message = kOneLine;
    r.messageLength = sizeof(kOneLine) - 1;
    // The second title stays empty. The third is then ignored instead of moving up, so there is
    // one button and none to cancel with.
    r.buttons[0] = kDelete;
    r.buttons[2] = kThird;
    Answer([this](CWindow* w) {
        EXPECT_EQ(CountButtons(w), 1u);
        EXPECT_EQ(PanelOf(w)->GetCancelButton(), nullptr);
        Key(w, kKeyCodeEscape, 0x1B); // nothing to cancel with
        Key(w, kKeyCodeReturn, '\r');
    });
    EXPECT_EQ(UAlert::RunRecord(r), 1);
}

TEST_F(AlertFixture, TheSoundStartsBeforeTheWindowShows)
{
    struct Case {
        Int16 sound;
        int bells;
        Uint32 channels;
    } cases[] = {
        {kAlertSoundNone, 0, 0},
        {kAlertSoundBeep, 1, 0},
        {128, 0, 1},
    };
    // The beep rings the display's bell and takes no channel, while a sound given by number takes
    // a channel and leaves the bell alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        // Bells are counted over the screen's whole life, so each case compares with the count
        // before its alert.
        const int before = display().Bells();
        Answer([this](CWindow* w) { Key(w, kKeyCodeReturn, '\r'); });
        EXPECT_EQ(UAlert::RunCustom(kTitle, kOneLine, sizeof(kOneLine) - 1, 12, 0, c.sound, 0), 1);
        // Noted in the first turn of the wait, so the sound had already begun by then.
        EXPECT_EQ(bellsWhenShown - before, c.bells);
        EXPECT_EQ(channelsWhenShown, c.channels);
        // The channel must be free again before the next alert, or its count would include this
        // sound.
        for (int i = 0; i < 200 && USound::CountChannels() > 0; ++i)
            loop.loop->Pump(platform::PumpMode::WaitForEvents);
    }
    // the layout's own sound: 128 is the transfer error, with the beep
    const int before = display().Bells();
    Answer([this](CWindow* w) { Key(w, kKeyCodeReturn, '\r'); });
    // Here 128 is the number of the alert's layout, not of a sound as in the table.
    EXPECT_EQ(UAlert::RunResource(128), 1);
    EXPECT_EQ(bellsWhenShown - before, 1);
}

TEST_F(AlertFixture, AWaitEndedWithoutAnAnswerTakesTheCancelButton)
{
    static constexpr CPstr kDelete = "Delete"_pstr;
    static constexpr CPstr kCancel = "Cancel"_pstr;
    struct Case {
        const char* name;
        bool twoButtons;
        bool quit; // else the window is destroyed under the wait
        Uint16 expect;
    } cases[] = {
        {"quit, Delete and Cancel", true, true, 2},
        {"quit, lone OK", false, true, 1},
        {"window gone, Delete and Cancel", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAlertRecord r;
        r.message = kOneLine;
        r.messageLength = sizeof(kOneLine) - 1;
        // Without titles the record gets a single button, so a wait that is cut short has no
        // Cancel and answers 1.
        if (c.twoButtons) {
            r.buttons[0] = kDelete;
            r.buttons[1] = kCancel;
        }
        CWindow* w = UAlert::Build(r);
        // Read before the wait, because in the last case the window is deleted while the wait
        // runs.
        const Uint64 serial = w->GetSerial();
        Answer([&c](CWindow* a) {
            if (c.quit)
                UApplication::Quit();
            else
                delete a;
        });
        // With a Cancel button the answer is 2, so a quit or a vanished window never counts as
        // agreeing to Delete. This holds even when the buttons themselves are gone.
        EXPECT_EQ(UAlert::WaitForButton(w), c.expect);
        // After a quit the window is still there and belongs to the test; in the other case it is
        // gone already and must not be deleted twice.
        if (CWindow::IsLive(w, serial))
            delete w;
        // a new run after the quit, which ended the window layer's frame
        UApplication::ResetQuitFlag();
        UWindow::InitFrame();
    }
}

TEST_F(AlertFixture, LongTextScrollsReadOnlyInItsBox)
{
    // 60 lines of 10 pixels are 600 high, far more than the box of 150, so the text has to scroll
    // without the flag being set.
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line\r";
    struct Case {
        const char* name;
        std::string text;
        // When set, even text that would fit gets the scrolling box, at the smaller height of 80.
        Uint8 scroll;
        Int32 boxHeight;
    } cases[] = {
        {"60 lines", lines, 0, 150},
        {"scroll flag, one line", kOneLine, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWindow* w =
            UAlert::ShowCustom(kTitle, c.text.data(), Uint16(c.text.size()), 12, 0, kAlertSoundNone, c.scroll);
        // The text view lies inside the scrolling box and not directly in the panel, so the deep
        // search is needed.
        auto* text = dynamic_cast<CTextView*>(ViewWithIDDeep(w, kAlertMessageID));
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(UEditText::IsEditable(text->GetEngine()));
        EXPECT_EQ(text->GetTextLength(), c.text.size());
        CView* box = dynamic_cast<CView*>(text->GetHandler());
        ASSERT_NE(box, nullptr);
        // The window is 50 higher than its box: 150 gives a bottom of 160 and a content height of
        // 200, and 80 gives 90 and 130.
        EXPECT_EQ(box->GetBounds(), (SRect{10, 10, 285, 10 + c.boxHeight}));
        SRect content;
        w->GetBounds(content);
        EXPECT_EQ(content.Height(), c.boxHeight + 50);
        // Tab passes over the message, and Return still answers: the text passes it on
        Answer([this](CWindow* a) {
            Key(a, kKeyCodeTab, '\t');
            Key(a, kKeyCodeReturn, '\r');
        });
        EXPECT_EQ(UAlert::WaitForButton(w), 1);
        Uint32 selStart = 1, selEnd = 1;
        // The window outlives the wait, so its text can still be asked; nothing in the message may
        // be selected after the Tab.
        UEditText::GetSelection(text->GetEngine(), selStart, selEnd);
        EXPECT_EQ(selEnd - selStart, 0u);
        delete w;
    }
}

TEST_F(AlertFixture, FailuresComeBeforeAnyWindow)
{
    const Uint32 before = CWindow::GetAllWindows().GetCount();
    // Turns a thrown error into one number, class times 1000 plus code, so 6101 is class 6, code
    // 101. Without a throw the result is 0, which matches none of the expected values.
    auto code = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const SError& e) {
            return e.errClass * 1000 + e.code;
        }
        return 0;
    };
    EXPECT_EQ(code([] { UAlert::RunResource(9999); }), 6101);
    EXPECT_EQ(code([] { UAlert::WaitForButton(nullptr); }), 1002);
    EXPECT_EQ(code([] { UAlert::RunRecord(SAlertRecord{}); }), 1002);
    // Same count as before, so no failed call left a window behind.
    EXPECT_EQ(CWindow::GetAllWindows().GetCount(), before);
}

TEST_F(AlertFixture, OnceInstalledTheErrorAlertIsAWindow)
{
    // Puts the alert service in place for the whole program, so Remove at the end has to take it
    // out again for the tests that follow.
    UAlert::Install();
    ASSERT_NE(CAlertServices::Get(), nullptr);
    Answer([this](CWindow* w) {
        EXPECT_EQ(display().GetTitle(Id(w)), "ERROR");
        Key(w, kKeyCodeReturn, '\r');
    });
    SError error;
    error.Init(kErrorClassFile, 120);
    UError::Alert(error);
    // Starts as null and is set in the first turn of the alert's wait, so it shows that
    // UError::Alert really opened a window.
    EXPECT_NE(shown, nullptr);
    // the client's alerts too
    Answer([this](CWindow* w) { Key(w, kKeyCodeEscape, 0x1B); });
    static constexpr CPstr kLogin = "guest"_pstr;
    EXPECT_EQ(CAlertServices::Get()->RunResource(144, kLogin), 2);
    UAlert::Remove();
    EXPECT_EQ(CAlertServices::Get(), nullptr);
}

} // namespace

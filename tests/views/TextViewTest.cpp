// The text view: key actions and hits, the changed flag, Tab, growing to
// the text, the blink timer with the focus, and the engine's redraws
// reaching the owner.
#include "EngineFixture.h"

#include "framework/base/UError.h"
#include "framework/ui/UCaret.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CTextView.h"

using namespace enginetest;

namespace {

// Stands in for the view's handler and keeps what the view tells it. Each hit is copied out of the
// pointer, so the tests can read it after the key or click has returned.
struct TextOwner : CViewHandler {
    std::vector<SHitRecord> hits;
    std::vector<SRect> refreshed, revealed;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
    void RevealViewRect(const SRect& r, Uint16 options) override
    {
        // Only reveals whose options equal 0x180 are kept, so an empty list means that none came
        // with that value, not that no reveal came at all.
        if (options == 0x180)
            revealed.push_back(r);
    }
    // The hit types in the order they came, so that one comparison checks the number, the kind and
    // the order of the hits.
    std::vector<Uint32> Types() const
    {
        std::vector<Uint32> t;
        for (const SHitRecord& h : hits)
            t.push_back(h.type);
        return t;
    }
};

// The owner is a member declared before the view, so it is still there for whatever the view calls
// while it is being destroyed.
struct TextView : EngineFixture {
    TextOwner owner;
    std::unique_ptr<CTextView> view;
    void SetUp() override
    {
        EngineFixture::SetUp();
        view = std::make_unique<CTextView>(&owner, SRect{10, 20, 110, 120}, 0);
        view->SetVisible(true);
        view->SetCanFocus(true);
    }
    void TearDown() override
    {
        // The view goes before the base fixture is torn down, so its destructor runs while what
        // the fixture set up is still in place.
        view.reset();
        EngineFixture::TearDown();
    }
    // Returns what KeyDown returns: whether the view used the key. False means that the key is
    // left to others, not that it had no effect.
    bool Key(Uint16 code, Uint16 ch, Uint16 mods = 0)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.character = ch;
        k.modifiers = mods;
        return view->KeyDown(k);
    }
    std::string ViewText() const { return Text(view->GetEngine()); }
    void Focus()
    {
        // Goes through inactive first, so that the second call is a real change of state even for
        // a view that already has the focus.
        view->SetState(kViewInactive);
        view->SetState(kViewActive);
    }
};

TEST_F(TextView, KeyActions)
{
    struct Case {
        const char* name;
        // The two actions are set together for each case, and code then picks the key that is
        // pressed, so a case also shows that one key does not follow the other's action.
        Uint16 returnAction, enterAction, code, mods;
        bool used;
        std::vector<Uint32> hits;
        const char* text;
    } cases[] = {
        {"return edits by default", kTextKeyEdit, kTextKeyIgnore, kKeyCodeReturn, 0, true, {kTextHitChanged}, "\r"},
        {"enter is left to the window", kTextKeyEdit, kTextKeyIgnore, kKeyCodeKeypadEnter, 0, false, {}, ""},
        {"return sends", kTextKeyHit, kTextKeyHit, kKeyCodeReturn, 0, true, {kTextHitReturn}, ""},
        {"alt return sends the alternate hit", kTextKeyHit, kTextKeyHit, kKeyCodeReturn, kModifierAlt, true,
         {kTextHitReturnAlt}, ""},
        {"enter sends", kTextKeyHit, kTextKeyHit, kKeyCodeKeypadEnter, 0, true, {kTextHitReturn}, ""},
        {"ignored return", kTextKeyIgnore, kTextKeyIgnore, kKeyCodeReturn, 0, false, {}, ""},
        {"an unknown action is ignored", 7, 7, kKeyCodeReturn, 0, false, {}, ""},
        {"enter may edit", kTextKeyIgnore, kTextKeyEdit, kKeyCodeKeypadEnter, 0, true, {kTextHitChanged}, "\r"},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, since the text and the changed flag would carry over to the
        // next. The old view is destroyed in this assignment, and the hits are cleared only after
        // it.
        view = std::make_unique<CTextView>(&owner, SRect{0, 0, 100, 100}, 0);
        owner.hits.clear();
        view->SetKeyActions(c.returnAction, c.enterAction);
        // Return and Enter both come with character 13, so only the key code can tell them apart.
        EXPECT_EQ(Key(c.code, 13, c.mods), c.used) << c.name;
        EXPECT_EQ(owner.Types(), c.hits) << c.name;
        EXPECT_EQ(ViewText(), c.text) << c.name;
        // The flag must be set in exactly the cases that expect a changed hit. A key that sends a
        // return hit leaves it clear.
        EXPECT_EQ(bool(view->GetOptions() & kViewChanged), !c.hits.empty() && c.hits[0] == kTextHitChanged)
            << c.name;
    }
    // This goes on with the view of the last case, whose text and changed flag are already set: a
    // return hit is still sent, as it does not depend on that flag.
    view->SetKeyActions(kTextKeyHit, 0);
    owner.hits.clear();
    Key(kKeyCodeReturn, 13);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].part, 1u);
    EXPECT_EQ(owner.hits[0].value, 0u);
    EXPECT_EQ(owner.hits[0].view, view.get());
}

TEST_F(TextView, ChangedFlagOnTheFirstKeyOnly)
{
    // The flag follows the key, not the text: an arrow in an empty view already reports a change.
    EXPECT_TRUE(Key(134, 0)); // an arrow counts
    EXPECT_EQ(owner.Types(), std::vector<Uint32>{kTextHitChanged});
    Key('a', 'a');
    Key(kKeyCodeTab, 9);
    EXPECT_EQ(owner.hits.size(), 1u) << "nothing until the owner clears the flag";
    // Clearing the flag arms the report again. The Tab that follows is refused and inserts
    // nothing, yet it brings the count from 1 to 2.
    view->SetOption2(false);
    EXPECT_FALSE(Key(kKeyCodeTab, 9)) << "a refused key";
    EXPECT_EQ(owner.hits.size(), 2u) << "still counts";
    EXPECT_EQ(ViewText(), "a");

    // Cleared once more, so that the missing third hit is due to the view being read-only and not
    // to a flag still set.
    view->SetOption2(false);
    UEditText::SetEditable(view->GetEngine(), false);
    Key(134, 0);
    EXPECT_EQ(owner.hits.size(), 2u) << "a read-only view never reports a change";
}

TEST_F(TextView, KeysRevealTheCaret)
{
    Key('a', 'a');
    ASSERT_FALSE(owner.revealed.empty());
    // The caret's rect is one pixel wide: x 10 + 6 = 16 to 17, and one line of 11 from the view's
    // top at 20.
    EXPECT_EQ(owner.revealed.back(), (SRect{16, 20, 17, 31}));
    owner.revealed.clear();
    // The list was emptied before this call, so neither selecting the character nor the key after
    // it may reveal anything while a range is selected.
    UEditText::SetSelection(view->GetEngine(), 0, 1);
    Key(135, 0, kModifierShift);
    EXPECT_TRUE(owner.revealed.empty()) << "no caret, nothing to reveal";
}

TEST_F(TextView, TabStop)
{
    view->SetText("hello", 5);
    view->SetState(kViewInactive);
    // The result tells whether the view keeps the focus. Going in, it returns true and selects the
    // whole text, 0 to 5. The same call on the active view returns false, drops the focus and
    // collapses the selection, so that the caller can move on to the next view.
    EXPECT_TRUE(view->TabFocusNext());
    EXPECT_EQ(view->GetState(), kViewActive);
    EXPECT_EQ(view->GetEngine()->selEnd, 5u);
    EXPECT_EQ(view->GetEngine()->selStart, 0u);
    EXPECT_FALSE(view->TabFocusNext()) << "leaving";
    EXPECT_EQ(view->GetState(), kViewInactive);
    EXPECT_EQ(view->GetEngine()->selEnd, 0u) << "collapsed to 0";
    EXPECT_TRUE(view->TabFocusPrev());

    // TabFocusPrev has just made the view active. Without this step the next call would return
    // false for leaving, and would say nothing about the tab stop.
    view->SetState(kViewInactive);
    view->SetTabStop(false);
    EXPECT_FALSE(view->TabFocusNext());
    EXPECT_FALSE(view->TabFocusPrev());
    EXPECT_EQ(view->GetState(), kViewInactive);
}

TEST_F(TextView, GrowsToItsText)
{
    view->SetSizing(CTextView::kGrowToFit);
    view->SetText("one", 3);
    // Fitting works downwards too: the view was 100 high and is now 31 - 20 = 11, one line. The
    // width stays at 100.
    EXPECT_EQ(view->GetBounds(), (SRect{10, 20, 110, 31}));
    Key(129, 0);
    Key(kKeyCodeReturn, 13);
    EXPECT_EQ(view->GetBounds().Height(), 22) << "the CR that starts a line";
    Key(145, 8);
    EXPECT_EQ(view->GetBounds().Height(), 11) << "and its deletion";
    // The ten bytes hold two CRs, so the single line becomes three: 3 * 11 = 33.
    view->InsertText(0xFFFFFFFF, "\rtwo\rthree", 10, false);
    EXPECT_EQ(view->GetBounds().Height(), 33);
    // Detaching hands the text's handle to the caller, who has to dispose of it. The view is left
    // with an empty text, which still takes the height of one line.
    SHandle h = view->DetachTextHandle();
    UMemory::DisposeHandle(h);
    EXPECT_EQ(view->GetBounds().Height(), 11);
    EXPECT_EQ(view->GetTextLength(), 0u);

    // With the bit off, the bounds keep their last height of 11 while three lines are set.
    // GetFullHeight still gives 3 * 11 = 33, so it measures the text and not the view.
    view->SetSizing(0);
    view->SetText("a\rb\rc", 5);
    EXPECT_EQ(view->GetBounds().Height(), 11) << "only with the bit";
    EXPECT_EQ(view->GetFullHeight(), 33);
}

TEST_F(TextView, BlinksWhileFocusedAndEnabled)
{
    view->SetText("abc", 3);
    EXPECT_FALSE(view->IsBlinking());
    EXPECT_FALSE(view->GetEngine()->active);
    Focus();
    EXPECT_TRUE(view->IsBlinking());
    EXPECT_TRUE(view->GetEngine()->active);

    // The caret's phase is read and not assumed. One blink interval has to flip it and a second
    // one has to bring it back.
    const bool shown = view->GetEngine()->caretShown;
    Advance(UCaret::GetBlinkTime());
    UApplication::ProcessMessages();
    EXPECT_NE(view->GetEngine()->caretShown, shown) << "one blink";
    Advance(UCaret::GetBlinkTime());
    UApplication::ProcessMessages();
    EXPECT_EQ(view->GetEngine()->caretShown, shown);

    UEditText::SetSelection(view->GetEngine(), 0, 2);
    // SetEnabled returns true when it turns an enabled view off, and false when the view is off
    // already.
    EXPECT_TRUE(view->SetEnabled(false));
    EXPECT_FALSE(view->IsBlinking());
    EXPECT_FALSE(view->GetEngine()->active) << "the selection is framed";
    EXPECT_FALSE(view->SetEnabled(false));
    view->SetEnabled(true);
    EXPECT_TRUE(view->IsBlinking());
    view->SetState(kViewInactive);
    EXPECT_FALSE(view->IsBlinking());

    // a read-only view is active with the focus but never blinks
    UEditText::SetEditable(view->GetEngine(), false);
    // The view was made read-only while inactive, so this is a fresh activation: the engine
    // becomes active, but no blinking starts.
    view->SetState(kViewActive);
    EXPECT_TRUE(view->GetEngine()->active);
    EXPECT_FALSE(view->IsBlinking());
}

// A loop that refuses timers: the view still takes the focus, with a
// steady caret.
struct NoTimerLoop : platform::EventLoop {
    // Wraps the real loop by reference and passes the calls on to it, except AddTimer. The inner
    // loop must outlive this one.
    explicit NoTimerLoop(platform::EventLoop& inner) : in(inner) {}
    int Run() override { return in.Run(); }
    std::size_t Pump(platform::PumpMode m) override { return in.Pump(m); }
    std::size_t PumpWithin(std::uint64_t ms) override { return in.PumpWithin(ms); }
    void Quit(int code) override { in.Quit(code); }
    void Wake() override { in.Wake(); }
    void Post(std::function<void()> f) override { in.Post(std::move(f)); }
    platform::TimerId AddTimer(std::uint64_t, bool, std::function<void()>) override
    {
        // Thrown before anything reaches the inner loop, so no timer is left behind there.
        throw std::runtime_error("no timers");
    }
    bool RemoveTimer(platform::TimerId id) override { return in.RemoveTimer(id); }
    bool HasTimer(platform::TimerId id) const override { return in.HasTimer(id); }
    platform::NotifierId AddNotifier(int fd, unsigned e, std::function<void(unsigned)> f) override
    {
        return in.AddNotifier(fd, e, std::move(f));
    }
    void SetNotifierEvents(platform::NotifierId id, unsigned e) override { in.SetNotifierEvents(id, e); }
    void RemoveNotifier(platform::NotifierId id) override { in.RemoveNotifier(id); }
    const platform::clock::Clock& GetClock() const override { return in.GetClock(); }
    platform::EventLoop& in;
};

TEST_F(TextView, ATimerThatCannotStartLeavesASteadyCaret)
{
    // The refusing loop is a local, so the real one has to be put back before the test ends, or
    // the main loop would point at a dead object. EXPECT_NO_THROW catches what Focus throws, so
    // the restoring line is reached even when that check fails.
    NoTimerLoop refusing(*loop);
    platform::SetMainLoop(&refusing);
    EXPECT_NO_THROW(Focus());
    platform::SetMainLoop(loop.get());
    EXPECT_EQ(view->GetState(), kViewActive);
    EXPECT_TRUE(view->GetEngine()->active);
    // With no timer to flip it, the caret has to be left in its shown phase, or the focused view
    // would have no visible caret.
    EXPECT_TRUE(view->GetEngine()->caretShown);
    EXPECT_FALSE(view->IsBlinking());
}

TEST_F(TextView, EngineRedrawsReachTheOwner)
{
    view->SetState(kViewInactive);
    view->SetText("abc", 3);
    // Drops the redraws that setting the state and the text caused, so that what is recorded next
    // comes from the selection alone.
    owner.refreshed.clear();
    UEditText::SetSelection(view->GetEngine(), 0, 2);
    ASSERT_FALSE(owner.refreshed.empty());
    // Two selected characters of 6 from the view's left edge: x 10 to 10 + 12 = 22, one line high.
    EXPECT_EQ(owner.refreshed.back(), (SRect{10, 20, 22, 31}));
    owner.refreshed.clear();
    view->SetState(kViewHidden);
    // A different range from before, so there is a change that a visible view would have to
    // redraw.
    UEditText::SetSelection(view->GetEngine(), 0, 3);
    EXPECT_TRUE(owner.refreshed.empty()) << "a hidden view redraws nothing";
}

TEST_F(TextView, MovingTheViewMovesItsText)
{
    view->SetText("abc", 3);
    view->SetBounds({50, 60, 150, 160});
    SPoint p;
    // The engine has to follow the view's new origin: offset 1 lies at 50 + 6 = 56, on the new top
    // of 60.
    UEditText::OffsetToPoint(view->GetEngine(), 1, p);
    EXPECT_EQ(p, (SPoint{56, 60}));
    SMouseEvent m;
    // 13 pixels into the text is just past the boundary at 2 * 6 = 12, so the click puts the caret
    // at offset 2. The y of 65 lies within the first line, 60 to 71.
    m.x = 50 + 13;
    m.y = 65;
    view->MouseDown(m);
    view->MouseUp(m);
    EXPECT_EQ(view->GetEngine()->selStart, 2u);
}

} // namespace

namespace {

// Made inside a scroller: as wide and high as the visible area, growing
// with the text and widening with the scroller.
TEST_F(TextView, NewScrolling)
{
    // Declared before the scroller, so the handler outlives the views that were given it. The test
    // holds only the scroller; text is a plain pointer to the view inside it.
    TextOwner panel;
    CTextView* text = nullptr;
    std::unique_ptr<CScrollerView> scroller(
        CTextView::NewScrolling(&panel, {0, 0, 200, 100}, kScrollerVerticalBar | kScrollerBevelFrame, &text));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetHandler(), scroller.get());
    EXPECT_EQ(text->GetBounds(), (SRect{0, 0, scroller->GetVisibleWidth(), scroller->GetVisibleHeight()}));
    EXPECT_TRUE(text->CanFocus() && text->IsVisible() && scroller->CanFocus());
    text->SetText("a\rb\rc", 5);
    EXPECT_EQ(text->GetBounds().Height(), 33);
    // Only the difference is compared, as the visible width depends on the bar and the frame: the
    // scroller grows from 200 to 300, so the text must gain the same 100.
    const Int32 width = scroller->GetVisibleWidth();
    scroller->SetBounds({0, 0, 300, 100});
    EXPECT_EQ(text->GetBounds().Width(), width + 100);

    CPasswordTextView* password = nullptr;
    std::unique_ptr<CScrollerView> field(
        CPasswordTextView::NewScrolling(&panel, {0, 0, 120, 20}, kScrollerBevelFrame, &password));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->GetHandler(), field.get());
    EXPECT_EQ(password->GetBounds().Width(), field->GetVisibleWidth());
}

} // namespace

namespace {

// Copies the engine's line table while its handle is locked, as the pointer is good only for that
// time. The table has one entry more than there are lines, so three lines give four entries.
std::vector<Uint32> LineStarts(SEditText* e)
{
    StHandleLocker table(e->lineStarts);
    const Uint32* entries = reinterpret_cast<const Uint32*>(table.Data());
    return std::vector<Uint32>(entries, entries + e->lineCount + 1);
}

// A text at its limit drops its oldest whole lines, an eighth of the limit
// or more at once, to take each new one: never past its limit, the newest
// line last, a line start first, the lines as a full lay-out gives them and
// the selection on the same bytes; it says so the first time only.
TEST_F(TextView, AppendedTextPastTheLimitDropsTheOldestLines)
{
    constexpr Uint32 kLimit = 400;
    view->SetTextLimit(kLimit);
    EXPECT_EQ(view->GetTextLimit(), kLimit);
    int told = 0;
    Uint32 drops = 0;
    std::string last;
    for (int i = 0; i < 200; ++i) {
        // The lines vary from 6 to 31 bytes. An eighth of the limit is 50, so a drop of that size
        // takes more than one of them.
        last = (i ? "\r" : "") + std::string("line ") + std::to_string(i) + std::string(Uint32(i % 23), '.');
        const Uint32 before = view->GetTextLength();
        told += view->AppendText(last.data(), Uint32(last.size()));
        const std::string text = ViewText();
        ASSERT_LE(text.size(), kLimit);
        ASSERT_EQ(text.substr(text.size() - last.size()), last);
        // A text shorter than the old one plus the new line means that lines were dropped. With
        // 390 bytes before and 20 added, 410 would pass 400, so at least 50 must go and at most
        // 360 remain.
        if (text.size() < before + last.size()) {
            ++drops;
            EXPECT_GE(before + last.size() - text.size(), kLimit / 8) << "room for more than one line";
            EXPECT_EQ(text.compare(0, 5, "line "), 0) << "the first line whole: " << text.substr(0, 12);
        }
    }
    // AppendText returned true once in 200 calls, at the first drop, though more than three drops
    // were made.
    EXPECT_EQ(told, 1);
    EXPECT_GT(drops, 3u);
    SEditText* e = view->GetEngine();
    const std::vector<Uint32> lines = LineStarts(e);
    // Marking the lines invalid forces a full lay-out. Its table must equal the one kept up to
    // date while lines were appended and dropped.
    e->linesValid = false;
    UEditText::EnsureLayout(e);
    EXPECT_EQ(LineStarts(e), lines);

    // the selection stays on its bytes while lines go
    const std::string text = ViewText();
    // Selects the word "line" in the newest line, which is the last to be dropped. The + 1 steps
    // over the CR.
    const Uint32 at = Uint32(text.rfind("\rline"));
    UEditText::SetSelection(e, at + 1, at + 5);
    std::string more = "\r" + std::string(60, 'm');
    // Fills up until the next 61 bytes no longer fit, so the append after the loop has to drop
    // lines. It returns false because the first drop was reported long ago.
    while (ViewText().size() + more.size() <= kLimit)
        view->AppendText(more.data(), Uint32(more.size()));
    EXPECT_FALSE(view->AppendText(more.data(), Uint32(more.size())));
    Uint32 s = 0, t = 0;
    UEditText::GetSelection(e, s, t);
    // The offsets have moved down by the bytes dropped, so the selected bytes are compared and not
    // the numbers.
    EXPECT_EQ(ViewText().substr(s, t - s), "line");

    // a line longer than the limit keeps its newest bytes
    const std::string huge = "\r" + std::string(kLimit, 'h') + "end";
    // 1 + 400 + 3 = 404 bytes, 4 over the limit: the CR and the first three h go, and "end" stays
    // last.
    view->AppendText(huge.data(), Uint32(huge.size()));
    EXPECT_EQ(ViewText(), huge.substr(huge.size() - kLimit));

    // an edit that would still pass the limit fails and keeps the text
    EXPECT_THROW(view->InsertText(0, "x", 1, false), SError);
    EXPECT_EQ(ViewText().size(), kLimit);
}

TEST_F(TextView, WithoutALimitNothingIsDropped)
{
    // The lines add up to 790 bytes, well past the 400 that the limited view was held to.
    std::string all;
    for (int i = 0; i < 100; ++i) {
        const std::string line = "\rline " + std::to_string(i);
        EXPECT_FALSE(view->AppendText(line.data(), Uint32(line.size())));
        all += line;
    }
    EXPECT_EQ(ViewText(), all);
}

} // namespace

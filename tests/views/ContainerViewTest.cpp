#include "../support/ManualLoop.h"
#include "../ui/PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* gLog = nullptr;

// A child that writes what reaches it into the shared log as "name:call".
struct Probe : CView {
    std::string name;
    bool takesKeys = false;
    bool takesRepeats = false;
    bool throwsOnDraw = false;
    Int64 fill = -1; // colour value drawn over the bounds, -1 for none
    SMouseEvent lastMouse;

    Probe(CViewHandler* owner, const char* n, const SRect& r, bool canFocus = true) : CView(owner, r), name(n)
    {
        SetCanFocus(canFocus);
        SetVisible(true);
    }
    void Log(const char* what) { gLog->push_back(name + ":" + what); }
    void MouseDown(const SMouseEvent& e) override { lastMouse = e; Log("down"); }
    void MouseUp(const SMouseEvent& e) override { lastMouse = e; Log("up"); }
    void MouseEnter(const SMouseEvent&) override { Log("enter"); }
    void MouseLeave(const SMouseEvent&) override { Log("leave"); }
    void MouseMove(const SMouseEvent&) override { Log("move"); }
    bool KeyDown(const SKeyEvent&) override { Log("key"); return takesKeys; }
    bool KeyRepeat(const SKeyEvent&) override { Log("repeat"); return takesRepeats; }
    void KeyUp(const SKeyEvent&) override { Log("keyup"); }
    void DragEnter(const SMouseEvent&) override { Log("dragenter"); }
    void DragMove(const SMouseEvent&) override { Log("dragmove"); }
    void DragLeave(const SMouseEvent&) override { Log("dragleave"); }
    bool Drop(const SMouseEvent&) override { Log("drop"); return true; }
    void Draw(SGraphicsContext& ctx, const SRect&, Uint32) override
    {
        Log("draw");
        if (throwsOnDraw)
            throw std::runtime_error("draw failed");
        if (fill >= 0) {
            UGraphics::SetColor(&ctx, UGraphics::FromColorValue(Uint32(fill)));
            UGraphics::FillRect(&ctx, GetBounds());
        }
    }
};

struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    std::vector<SRect> refreshed;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
    void GetViewOrigin(CView*, Int32& h, Int32& v) override { h = 100; v = 200; }
};

struct ContainerFixture : ::testing::Test {
    ManualLoop loop;
    std::vector<std::string> log;
    Owner owner;
    CContainerView* panel = nullptr;

    void SetUp() override
    {
        UApplication::Init();
        gLog = &log;
        panel = new CContainerView(&owner, {10, 20, 210, 120});
        panel->SetVisible(true);
        panel->SetState(kViewActive);
    }
    void TearDown() override
    {
        delete panel;
        ManualLoop::Drain();
        gLog = nullptr;
    }
    // Three focusable fields side by side.
    std::vector<Probe*> Fields()
    {
        return {new Probe(panel, "a", {0, 0, 50, 20}), new Probe(panel, "b", {60, 0, 110, 20}),
                new Probe(panel, "c", {120, 0, 170, 20})};
    }
    static SKeyEvent Key(Uint16 code, Uint16 character = 0, Uint16 modifiers = 0)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.character = character;
        k.modifiers = modifiers;
        return k;
    }
    static SKeyEvent Tab(Uint16 modifiers = 0) { return Key(kKeyCodeTab, 9, modifiers); }
    // A mouse event in the panel's owner's coordinates.
    static SMouseEvent Mouse(Int32 x, Int32 y)
    {
        SMouseEvent e;
        e.x = x;
        e.y = y;
        e.button = kMouseButtonPrimary;
        return e;
    }
    void Wait(Uint32 ms)
    {
        loop.Advance(ms);
        UApplication::ProcessMessages();
    }
};

TEST_F(ContainerFixture, TabWalksTheFocusAndWraps)
{
    struct Case {
        const char* name;
        int focused; // index of the field focused before, -1 for none
        bool shift;
        int expect; // index focused after
    } cases[] = {
        {"first Tab", -1, false, 0},
        {"next field", 0, false, 1},
        {"off the end wraps", 2, false, 0},
        {"Shift+Tab with none", -1, true, 2},
        {"Shift+Tab wraps", 0, true, 2},
        {"Shift+Tab back", 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fields = Fields();
        if (c.focused >= 0)
            panel->SetFocusView(fields[c.focused]);
        EXPECT_TRUE(panel->KeyDown(Tab(c.shift ? kModifierShift : 0)));
        EXPECT_EQ(panel->GetFocusView(), fields[c.expect]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fields[i]->GetState(), i == c.expect ? kViewActive : kViewInactive) << i;
        EXPECT_EQ(panel->GetState(), kViewActive);
        for (Probe* f : fields)
            delete f;
        EXPECT_EQ(panel->GetFocusView(), nullptr);
    }
}

TEST_F(ContainerFixture, TabSkipsWhatCannotTakeTheFocus)
{
    auto fields = Fields();
    fields[1]->SetEnabled(false);
    panel->SetFocusView(fields[0]);
    EXPECT_TRUE(panel->KeyDown(Tab()));
    EXPECT_EQ(panel->GetFocusView(), fields[2]);
    fields[0]->SetVisible(false);
    EXPECT_TRUE(panel->KeyDown(Tab())); // runs off, wraps, but a and b are out
    EXPECT_EQ(panel->GetFocusView(), fields[2]);
    EXPECT_EQ(panel->GetNextFocusView(), fields[2]);
    EXPECT_EQ(panel->GetPrevFocusView(), fields[2]);
}

TEST_F(ContainerFixture, TabWithNothingFocusableLeavesThePanelInactive)
{
    new Probe(panel, "label", {0, 0, 50, 20}, false);
    EXPECT_FALSE(panel->KeyDown(Tab()));
    EXPECT_EQ(panel->GetState(), kViewInactive);
}

TEST_F(ContainerFixture, TabDescendsIntoNestedPanels)
{
    auto* a = new Probe(panel, "a", {0, 0, 50, 20});
    auto* inner = new CContainerView(panel, {0, 30, 200, 80});
    inner->SetVisible(true);
    auto* x = new Probe(inner, "x", {0, 0, 50, 20});
    auto* y = new Probe(inner, "y", {60, 0, 110, 20});
    auto* b = new Probe(panel, "b", {60, 0, 110, 20});
    std::vector<CView*> order;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(panel->KeyDown(Tab()));
        order.push_back(panel->GetFocusView() == inner ? inner->GetFocusView() : panel->GetFocusView());
    }
    EXPECT_EQ(order, (std::vector<CView*>{a, x, y, b, a}));
    EXPECT_EQ(inner->GetState(), kViewInactive);
    EXPECT_EQ(y->GetState(), kViewInactive);
}

TEST_F(ContainerFixture, DeletingTheFocusedChildClearsTheFocus)
{
    auto fields = Fields();
    panel->SetFocusView(fields[1]);
    delete fields[1];
    EXPECT_EQ(panel->GetFocusView(), nullptr);
    EXPECT_TRUE(panel->KeyDown(Tab()));
    EXPECT_EQ(panel->GetFocusView(), fields[0]); // the walk starts again at position 1
}

TEST_F(ContainerFixture, KeysGoToTheFocusThenTheDefaultThenTheCancelButton)
{
    struct Case {
        const char* name;
        SKeyEvent key;
        bool fieldTakes;
        bool expectTaken;
        std::vector<std::string> expect;
    } cases[] = {
        {"field takes Return", Key(kKeyCodeReturn), true, true, {"field:key"}},
        {"Return past the field", Key(kKeyCodeReturn), false, true, {"field:key", "ok:key"}},
        {"keypad Enter", Key(kKeyCodeKeypadEnter), false, true, {"field:key", "ok:key"}},
        {"Escape", Key(kKeyCodeEscape), false, true, {"field:key", "cancel:key"}},
        {"Command-period", Key(0, '.', kModifierCommand), false, true, {"field:key", "cancel:key"}},
        {"plain period", Key(0, '.'), false, false, {"field:key"}},
        {"another key", Key(kKeyCodeSpace, ' '), false, false, {"field:key"}},
    };
    auto* field = new Probe(panel, "field", {0, 0, 50, 20});
    auto* ok = new Probe(panel, "ok", {0, 30, 50, 50});
    auto* cancel = new Probe(panel, "cancel", {60, 30, 110, 50});
    ok->takesKeys = cancel->takesKeys = true;
    panel->SetDefaultButton(ok);
    panel->SetCancelButton(cancel);
    panel->SetFocusView(field);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        field->takesKeys = c.fieldTakes;
        EXPECT_EQ(panel->KeyDown(c.key), c.expectTaken);
        EXPECT_EQ(log, c.expect);
        panel->KeyUp(c.key);
    }
    // a hidden or disabled button takes nothing
    log.clear();
    field->takesKeys = false;
    cancel->SetEnabled(false);
    ok->SetVisible(false);
    EXPECT_FALSE(panel->KeyDown(Key(kKeyCodeEscape)));
    EXPECT_FALSE(panel->KeyDown(Key(kKeyCodeReturn)));
    EXPECT_EQ(log, (std::vector<std::string>{"field:key", "field:key"}));
}

TEST_F(ContainerFixture, KeysNeedAnActiveEnabledPanel)
{
    auto* field = new Probe(panel, "field", {0, 0, 50, 20});
    field->takesKeys = true;
    panel->SetFocusView(field);
    panel->SetState(kViewInactive);
    EXPECT_FALSE(panel->KeyDown(Key(kKeyCodeReturn)));
    panel->SetState(kViewActive);
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->KeyDown(Tab()));
    EXPECT_TRUE(log.empty());
}

TEST_F(ContainerFixture, HeldEscapeRepeatsToTheCancelButton)
{
    auto* cancel = new Probe(panel, "cancel", {0, 0, 50, 20});
    cancel->takesRepeats = true;
    panel->SetCancelButton(cancel);
    EXPECT_TRUE(panel->KeyRepeat(Key(kKeyCodeEscape)));
    EXPECT_EQ(log, (std::vector<std::string>{"cancel:repeat"}));
    log.clear();
    panel->KeyUp(Key(kKeyCodeEscape)); // repeats are not recorded
    EXPECT_TRUE(log.empty());
}

TEST_F(ContainerFixture, KeyUpGoesToTheChildThatTookTheKey)
{
    auto fields = Fields();
    fields[0]->takesKeys = true;
    panel->SetFocusView(fields[0]);
    EXPECT_TRUE(panel->KeyDown(Key('K', 'k')));
    panel->SetFocusView(fields[1]);
    log.clear();
    panel->KeyUp(Key('K', 'k'));
    panel->KeyUp(Key('K', 'k')); // the entry is gone
    EXPECT_EQ(log, (std::vector<std::string>{"a:keyup"}));
}

// A focused Delete button must not confirm on Escape: Escape belongs to the
// cancel button.
TEST_F(ContainerFixture, EscapeOnAFocusedButtonPressesCancel)
{
    static constexpr CPstr kDelete = "Delete"_pstr;
    static constexpr CPstr kCancel = "Cancel"_pstr;
    CButtonView* del = nullptr;
    CButtonView* cancel = nullptr;
    const CButtonView::SButtonInfo infos[2] = {{1, kDelete, kButtonInfoDefault, &del},
                                               {2, kCancel, kButtonInfoCancel, &cancel}};
    ASSERT_TRUE(CButtonView::NewPair(panel, {10, 10, 190, 40}, infos));
    panel->SetFocusView(del);
    EXPECT_TRUE(panel->KeyDown(Key(kKeyCodeEscape)));
    EXPECT_TRUE(cancel->GetLook() & kButtonFlashing);
    EXPECT_FALSE(del->GetLook() & kButtonFlashing);
    Wait(150);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].id, 2u);
    EXPECT_EQ(owner.hits[0].view, cancel);

    EXPECT_TRUE(panel->KeyDown(Key(kKeyCodeReturn)));
    Wait(150);
    ASSERT_EQ(owner.hits.size(), 2u);
    EXPECT_EQ(owner.hits[1].id, 1u);
}

TEST_F(ContainerFixture, TheReleaseGoesToTheChildThatTookThePress)
{
    auto* a = new Probe(panel, "a", {0, 0, 50, 20});
    new Probe(panel, "b", {60, 0, 110, 20});
    panel->MouseDown(Mouse(15, 25)); // (5, 5) inside the panel
    EXPECT_EQ(a->lastMouse.x, 5);
    EXPECT_EQ(a->lastMouse.y, 5);
    panel->MouseMove(Mouse(85, 25)); // over b
    panel->MouseUp(Mouse(85, 25));
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:leave", "b:enter", "a:up"}));
    EXPECT_EQ(a->lastMouse.x, 75);
}

TEST_F(ContainerFixture, TheLaterOfTwoOverlappingChildrenTakesTheClick)
{
    new Probe(panel, "low", {0, 0, 100, 50});
    new Probe(panel, "high", {50, 0, 150, 50});
    panel->MouseDown(Mouse(10 + 70, 20 + 10));
    panel->MouseUp(Mouse(10 + 70, 20 + 10));
    panel->MouseDown(Mouse(10 + 20, 20 + 10));
    EXPECT_EQ(log, (std::vector<std::string>{"high:enter", "high:down", "high:up", "high:leave", "low:enter",
                                             "low:down"}));
}

// A click into a window the desktop activates only afterwards picks the
// focus there; the activation then lights the clicked child, not the old one.
TEST_F(ContainerFixture, AClickPicksTheFocusInAnInactivePanelAndLightsItInAnActiveOne)
{
    auto fields = Fields();
    panel->SetFocusView(fields[0]);
    panel->SetState(kViewInactive);
    panel->MouseDown(Mouse(10 + 70, 20 + 5));
    panel->MouseUp(Mouse(10 + 70, 20 + 5));
    EXPECT_EQ(panel->GetFocusView(), fields[1]);
    EXPECT_EQ(fields[0]->GetState(), kViewInactive);
    EXPECT_EQ(fields[1]->GetState(), kViewInactive);

    panel->SetState(kViewActive);
    EXPECT_EQ(fields[0]->GetState(), kViewInactive);
    EXPECT_EQ(fields[1]->GetState(), kViewActive);
    panel->MouseDown(Mouse(10 + 20, 20 + 5));
    EXPECT_EQ(panel->GetFocusView(), fields[0]);
    EXPECT_EQ(fields[0]->GetState(), kViewActive);
    EXPECT_EQ(fields[1]->GetState(), kViewInactive);
}

TEST_F(ContainerFixture, DragsGoToTheChildUnderThePoint)
{
    new Probe(panel, "a", {0, 0, 50, 20});
    new Probe(panel, "b", {60, 0, 110, 20});
    EXPECT_FALSE(panel->Drop(Mouse(15, 25))); // nothing under a drag yet
    panel->DragEnter(Mouse(15, 25));
    panel->DragMove(Mouse(16, 25));
    panel->DragMove(Mouse(75, 25));
    EXPECT_TRUE(panel->Drop(Mouse(75, 25)));
    panel->DragLeave(Mouse(75, 25));
    EXPECT_FALSE(panel->Drop(Mouse(75, 25)));
    EXPECT_EQ(log, (std::vector<std::string>{"a:dragenter", "a:dragmove", "a:dragleave", "b:dragenter", "b:drop",
                                             "b:dragleave"}));
}

TEST_F(ContainerFixture, ResizingMovesTheEdgesTheSizingFlagsName)
{
    struct Case {
        Uint8 sizing;
        SRect expect;
    } cases[] = {
        {0x0C, {10, 10, 250, 120}},
        {0x05, {70, 10, 250, 90}},
        {0x0A, {10, 40, 190, 120}},
        {0, {10, 10, 190, 90}},
    };
    std::vector<Probe*> children;
    for (const Case& c : cases) {
        children.push_back(new Probe(panel, "child", {10, 10, 190, 90}));
        children.back()->SetSizing(c.sizing);
    }
    panel->SetBounds({0, 0, 200, 100});
    EXPECT_TRUE(panel->SetBounds({0, 0, 260, 130}));
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->GetBounds(), cases[i].expect) << "flags " << int(cases[i].sizing);

    // a pure move leaves every child where it is
    EXPECT_TRUE(panel->SetBounds({40, 40, 300, 170}));
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->GetBounds(), cases[i].expect);
    EXPECT_FALSE(panel->SetBounds({40, 40, 300, 170}));
}

TEST_F(ContainerFixture, ChildrenFollowThePanelsState)
{
    struct Case {
        Uint8 from, to;
        Uint8 focused, other; // the children's states after
    } cases[] = {
        {kViewInactive, kViewActive, kViewActive, kViewInactive},
        {kViewBlocked, kViewActive, kViewActive, kViewInactive},
        {kViewActive, kViewInactive, kViewInactive, kViewInactive},
        {kViewActive, kViewBlocked, kViewBlocked, kViewBlocked},
        {kViewActive, kViewHidden, kViewHidden, kViewHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from) * 10 + c.to);
        auto fields = Fields();
        panel->SetState(c.from);
        panel->SetFocusView(fields[0]);
        fields[1]->SetState(kViewBlocked); // shows which children the change touched
        EXPECT_TRUE(panel->SetState(c.to));
        EXPECT_FALSE(panel->SetState(c.to));
        EXPECT_EQ(fields[0]->GetState(), c.focused);
        const bool touchesAll = !(c.to == kViewActive && c.from == kViewInactive) &&
                                !(c.from == kViewActive && c.to == kViewInactive);
        EXPECT_EQ(fields[1]->GetState(), touchesAll ? c.other : Uint8(kViewBlocked));
        for (Probe* f : fields)
            delete f;
    }
}

TEST_F(ContainerFixture, ANewChildIsHiddenAndTakesThePanelsStateBelowActive)
{
    auto* child = new CView(panel, {0, 0, 10, 10});
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(child->GetState(), kViewInactive);

    Owner other;
    auto* moved = new Probe(&other, "moved", {0, 0, 10, 10});
    moved->SetState(kViewActive);
    moved->SetHandler(panel);
    EXPECT_FALSE(moved->IsVisible());
    EXPECT_EQ(moved->GetState(), kViewInactive);
}

TEST_F(ContainerFixture, CoordinatesPassThroughThePanelsCorner)
{
    auto* child = new Probe(panel, "child", {5, 5, 25, 25});
    Int32 h = 0, v = 0;
    child->GetScreenOrigin(h, v);
    EXPECT_EQ(h, 110);
    EXPECT_EQ(v, 220);

    owner.refreshed.clear();
    child->Refresh({5, 5, 25, 25});
    ASSERT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.refreshed[0], (SRect{15, 25, 35, 45}));

    child->Hit(kHitAction, 7, 8);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].view, child);
    EXPECT_EQ(owner.hits[0].part, 7u);
}

TEST_F(ContainerFixture, DrawingPaintsChildrenInOrderInsideTheirBounds)
{
    pixelart::Image image(24, 8);
    auto* low = new Probe(panel, "low", {0, 0, 6, 4});
    low->fill = 0x000000;
    auto* broken = new Probe(panel, "broken", {6, 0, 8, 4});
    broken->throwsOnDraw = true;
    auto* high = new Probe(panel, "high", {4, 2, 10, 4});
    high->fill = 0xFF0000;
    new Probe(panel, "outside", {20, 0, 22, 4}); // misses the update rect
    panel->SetBounds({2, 1, 202, 101});
    panel->Draw(*image.ctx, {0, 0, 14, 8}, 32);
    EXPECT_EQ(log, (std::vector<std::string>{"low:draw", "broken:draw", "high:draw"}));
    EXPECT_EQ(image.Art(), pixelart::Rows({
                               "........................",
                               "..######................",
                               "..######................",
                               "..####??????............",
                               "..####??????............",
                               "........................",
                               "........................",
                               "........................",
                           }));
    // the origin is given back
    SPoint origin;
    UGraphics::GetOrigin(image.ctx, origin);
    EXPECT_EQ(origin, kZeroPoint);
}

TEST_F(ContainerFixture, CentredButtonsKeepTheirSize)
{
    static constexpr CPstr kOK = "OK"_pstr;
    struct Case {
        const char* name;
        SRect rect;
        Uint32 flags;
        SRect expect;
    } cases[] = {
        {"centred", {0, 0, 180, 40}, kButtonInfoPlain, {50, 8, 130, 32}},
        {"odd room truncates", {10, 10, 101, 45}, kButtonInfoPlain, {15, 15, 95, 39}},
        {"narrow rect overhangs", {5, 5, 60, 10}, kButtonInfoPlain, {5, 5, 85, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CButtonView* button = nullptr;
        const CButtonView::SButtonInfo info = {9, kOK, c.flags, &button};
        ASSERT_TRUE(CButtonView::NewCentered(panel, c.rect, &info));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetBounds(), c.expect);
        EXPECT_TRUE(button->IsVisible());
        EXPECT_EQ(button->GetID(), 9u);
        delete button;
    }
}

TEST_F(ContainerFixture, FactoriesRecordDefaultAndCancelButtons)
{
    static constexpr CPstr kSave = "Save"_pstr;
    static constexpr CPstr kCancel = "Cancel"_pstr;
    CButtonView* save = nullptr;
    CButtonView* cancel = nullptr;
    // cancel first: the order of the records does not matter
    const CButtonView::SButtonInfo pair[2] = {{2, kCancel, kButtonInfoCancel | kButtonInfoTag, &cancel},
                                              {1, kSave, kButtonInfoDefault, &save}};
    ASSERT_TRUE(CButtonView::NewPair(panel, {10, 10, 250, 50}, pair));
    EXPECT_EQ(save->GetBounds(), (SRect{10, 18, 90, 42}));
    EXPECT_EQ(cancel->GetBounds(), (SRect{170, 18, 250, 42}));
    EXPECT_EQ(panel->GetDefaultButton(), save);
    EXPECT_EQ(panel->GetCancelButton(), cancel);
    EXPECT_TRUE(save->GetLook() & kButtonDefault);
    EXPECT_FALSE(cancel->GetLook() & kButtonDefault);
    EXPECT_EQ(save->GetID(), 1u);
    EXPECT_EQ(cancel->GetTag(), 2u);
    EXPECT_EQ(cancel->GetID(), 0u);

    struct Refused {
        const char* name;
        Uint32 first, second;
    } refused[] = {
        {"two defaults", kButtonInfoDefault, kButtonInfoDefault},
        {"plain and cancel", kButtonInfoPlain, kButtonInfoCancel},
        {"two cancels", kButtonInfoCancel, kButtonInfoCancel},
    };
    const Uint32 before = panel->GetViews().GetCount();
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        const CButtonView::SButtonInfo infos[2] = {{1, kSave, r.first, nullptr}, {2, kCancel, r.second, nullptr}};
        EXPECT_FALSE(CButtonView::NewPair(panel, {0, 0, 200, 30}, infos));
    }
    const CButtonView::SButtonInfo none = {1, kSave, kButtonInfoTag, nullptr};
    EXPECT_FALSE(CButtonView::NewCentered(panel, {0, 0, 200, 30}, &none));
    EXPECT_FALSE(CButtonView::NewCentered(nullptr, {0, 0, 200, 30}, &pair[0]));
    EXPECT_FALSE(CButtonView::NewCentered(panel, {0, 0, 200, 30}, nullptr));
    EXPECT_FALSE(CButtonView::NewPair(nullptr, {0, 0, 200, 30}, pair));
    EXPECT_EQ(panel->GetViews().GetCount(), before);

    delete save;
    EXPECT_EQ(panel->GetDefaultButton(), nullptr);
}

} // namespace

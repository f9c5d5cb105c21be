/*
 * Checks CCheckBoxView as a check box and as a radio button, by calling its mouse and key handlers
 * directly. Owner records the hits and counts the refreshes, which separates a change made by the
 * user from one made by the program. Radio buttons are linked through SetNextInGroup into a ring,
 * and marking one by a click or Space walks that ring to clear the others. The later tests bend,
 * break and shrink the ring, since the walk must end and no link may be left to a deleted box.
 */
#include "../support/ManualLoop.h"

#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CCheckBoxView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    int refreshes = 0;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void RefreshView(CView*, const SRect&) override { ++refreshes; }
};

struct CheckBoxFixture : ::testing::Test {
    Owner owner;

    // The box is handed over in a unique_ptr, and its owner is a fixture member, so the owner
    // outlives the boxes that a test holds. Visible and inactive is the state in which clicks
    // count.
    std::unique_ptr<CCheckBoxView> Box(Uint8 style = kCheckBoxStyle, Uint8 mark = kMarkClear)
    {
        std::unique_ptr<CCheckBoxView> box(new CCheckBoxView(&owner, {0, 0, 100, 20}));
        box->SetStyle(style);
        box->SetMark(mark);
        box->SetOption2(false);
        box->SetVisible(true);
        box->SetState(kViewInactive);
        return box;
    }
    static SMouseEvent Mouse()
    {
        SMouseEvent e;
        e.button = kMouseButtonPrimary;
        return e;
    }
    // The order matters: a press counts as a click if the pointer is inside at the release, and
    // the final leave puts the box back for the next click.
    static void Click(CCheckBoxView& box)
    {
        box.MouseEnter(Mouse());
        box.MouseDown(Mouse());
        box.MouseUp(Mouse());
        box.MouseLeave(Mouse());
    }
    static bool Key(CCheckBoxView& box, Uint16 code)
    {
        SKeyEvent k;
        k.keyCode = code;
        return box.KeyDown(k);
    }
    // Links the boxes into a ring in the order given.
    static void Ring(std::initializer_list<CCheckBoxView*> boxes)
    {
        std::vector<CCheckBoxView*> v(boxes);
        // The remainder closes the ring: of three boxes the last, i = 2, links to (2 + 1) % 3 = 0.
        // A single box links to itself.
        for (size_t i = 0; i < v.size(); ++i)
            v[i]->SetNextInGroup(v[(i + 1) % v.size()]);
    }
};

// A mixed mark goes to clear, not to on. The user's change sets kViewChanged and sends one hit
// with part 1 and value 0.
TEST_F(CheckBoxFixture, ClickTogglesAndReports)
{
    struct Case {
        Uint8 before, after;
    } cases[] = {{kMarkClear, kMarkOn}, {kMarkOn, kMarkClear}, {kMarkMixed, kMarkClear}};
    for (const Case& c : cases) {
        owner.hits.clear();
        auto box = Box(kCheckBoxStyle, c.before);
        Click(*box);
        EXPECT_EQ(box->GetMark(), c.after);
        EXPECT_TRUE(box->GetOptions() & kViewChanged);
        ASSERT_EQ(owner.hits.size(), 1u);
        EXPECT_EQ(owner.hits[0].type, kHitChanged);
        EXPECT_EQ(owner.hits[0].part, 1u);
        EXPECT_EQ(owner.hits[0].value, 0u);
    }
}

// The press outlives a leave while the button is held, so the look follows the pointer; the
// release decides, and outside it neither changes the mark nor sends a hit.
TEST_F(CheckBoxFixture, PressFollowsThePointer)
{
    auto box = Box();
    box->MouseEnter(Mouse());
    box->MouseDown(Mouse());
    EXPECT_TRUE(box->IsPressed());
    box->MouseLeave(Mouse());
    EXPECT_FALSE(box->IsPressed());
    box->MouseEnter(Mouse()); // back with the button held
    EXPECT_TRUE(box->IsPressed());
    box->MouseLeave(Mouse());
    box->MouseUp(Mouse()); // released outside
    EXPECT_EQ(box->GetMark(), kMarkClear);
    EXPECT_TRUE(owner.hits.empty());
}

// Space acts at once in KeyDown: the mark has changed and the box is not left pressed, without a
// key release. Return and Escape are refused, so they stay free for others.
TEST_F(CheckBoxFixture, SpaceTogglesOtherKeysPassOn)
{
    auto box = Box();
    box->SetState(kViewActive);
    EXPECT_TRUE(Key(*box, kKeyCodeSpace));
    EXPECT_EQ(box->GetMark(), kMarkOn);
    EXPECT_FALSE(box->IsPressed());
    EXPECT_FALSE(Key(*box, kKeyCodeReturn));
    EXPECT_FALSE(Key(*box, kKeyCodeEscape));
    EXPECT_EQ(owner.hits.size(), 1u);
}

TEST_F(CheckBoxFixture, DimmedBoxesIgnoreMouseAndSpace)
{
    // Disabled and blocked are two separate ways to be dimmed, and either alone must stop both
    // mouse and Space.
    for (bool disabled : {true, false}) {
        auto box = Box();
        if (disabled)
            box->SetEnabled(false);
        else
            box->SetState(kViewBlocked);
        EXPECT_TRUE(box->IsDimmed());
        Click(*box);
        EXPECT_FALSE(Key(*box, kKeyCodeSpace));
        EXPECT_EQ(box->GetMark(), kMarkClear);
    }
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(CheckBoxFixture, ProgramMarksSendNoHitAndSameValueChangesNothing)
{
    auto box = Box();
    // Building the box may already have refreshed it, so the count starts again here.
    owner.refreshes = 0;
    box->SetMark(kMarkClear);
    EXPECT_EQ(owner.refreshes, 0);
    EXPECT_FALSE(box->GetOptions() & kViewChanged);
    box->SetMark(kMarkMixed);
    EXPECT_EQ(owner.refreshes, 1);
    EXPECT_TRUE(box->GetOptions() & kViewChanged);
    EXPECT_TRUE(owner.hits.empty());
}

// Makes the call to SetToggles from within a derived class, as a view that handles its own mark
// would.
struct NoToggle : CCheckBoxView {
    using CCheckBoxView::CCheckBoxView;
    void Stop() { SetToggles(false); }
};

TEST_F(CheckBoxFixture, WithoutTogglingAClickOnlyPresses)
{
    NoToggle box(&owner, {0, 0, 100, 20});
    box.Stop();
    box.SetVisible(true);
    box.SetState(kViewInactive);
    box.MouseEnter(Mouse());
    box.MouseDown(Mouse());
    EXPECT_TRUE(box.IsPressed());
    box.MouseUp(Mouse());
    EXPECT_FALSE(box.IsPressed());
    EXPECT_EQ(box.GetMark(), kMarkClear);
    EXPECT_TRUE(owner.hits.empty());
}

// Two hits in all: the click on b and the first Space on c. Clearing the other boxes marks them
// changed but sends no hit for them, and choosing the box already marked sends none either.
TEST_F(CheckBoxFixture, RadioRingOfThree)
{
    auto a = Box(kRadioButtonStyle, kMarkOn), b = Box(kRadioButtonStyle), c = Box(kRadioButtonStyle);
    Ring({a.get(), b.get(), c.get()});
    Click(*b);
    EXPECT_EQ(a->GetMark(), kMarkClear);
    EXPECT_TRUE(a->GetOptions() & kViewChanged);
    EXPECT_EQ(b->GetMark(), kMarkOn);
    EXPECT_EQ(c->GetMark(), kMarkClear);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].view, b.get());
    // The marked one: nothing, no hit; Space on it answers true.
    Click(*b);
    c->SetState(kViewActive);
    EXPECT_TRUE(Key(*c, kKeyCodeSpace));
    EXPECT_EQ(b->GetMark(), kMarkClear);
    EXPECT_EQ(c->GetMark(), kMarkOn);
    EXPECT_TRUE(Key(*c, kKeyCodeSpace));
    EXPECT_EQ(c->GetMark(), kMarkOn);
    EXPECT_EQ(owner.hits.size(), 2u);
}

TEST_F(CheckBoxFixture, RadioRingOfOneIsNeverCleared)
{
    auto a = Box(kRadioButtonStyle);
    Ring({a.get()});
    Click(*a);
    EXPECT_EQ(a->GetMark(), kMarkOn);
    Click(*a);
    EXPECT_EQ(a->GetMark(), kMarkOn);
    EXPECT_EQ(owner.hits.size(), 1u);
}

// A walk that ended solely on coming back to its start would run for ever between b and c.
TEST_F(CheckBoxFixture, MislinkedAndBrokenRingsEndTheWalk)
{
    auto a = Box(kRadioButtonStyle), b = Box(kRadioButtonStyle, kMarkOn), c = Box(kRadioButtonStyle);
    // a -> b -> c -> b: the walk from a never comes back to a.
    a->SetNextInGroup(b.get());
    b->SetNextInGroup(c.get());
    c->SetNextInGroup(b.get());
    Click(*a);
    EXPECT_EQ(a->GetMark(), kMarkOn);
    EXPECT_EQ(b->GetMark(), kMarkClear);
    // a -> b -> nil: the walk stops at the break; c keeps its mark.
    c->SetMark(kMarkOn);
    b->SetNextInGroup(nullptr);
    // A marked radio button ignores clicks, so a must be cleared for the next one to start a walk.
    a->SetMark(kMarkClear);
    Click(*a);
    EXPECT_EQ(a->GetMark(), kMarkOn);
    EXPECT_EQ(c->GetMark(), kMarkOn);
}

TEST_F(CheckBoxFixture, ADeletedBoxLeavesItsRing)
{
    auto a = Box(kRadioButtonStyle), b = Box(kRadioButtonStyle), c = Box(kRadioButtonStyle, kMarkOn);
    Ring({a.get(), b.get(), c.get()});
    // The box before the deleted one takes over its link, so a now leads to c, and c still leads
    // to a.
    b.reset();
    EXPECT_EQ(a->GetNextInGroup(), c.get());
    Click(*a);
    EXPECT_EQ(c->GetMark(), kMarkClear);
    c.reset();
    EXPECT_EQ(a->GetNextInGroup(), a.get()); // a ring of one
    // Even a box that only something outside the ring points at.
    auto d = Box(kRadioButtonStyle);
    {
        // Here e has no link back to d, so going round from e can't find it; d's link must still
        // become null when e is deleted at the end of the block.
        auto e = Box(kRadioButtonStyle);
        d->SetNextInGroup(e.get());
    }
    EXPECT_EQ(d->GetNextInGroup(), nullptr);
    Click(*d);
    EXPECT_EQ(d->GetMark(), kMarkOn);
}

} // namespace

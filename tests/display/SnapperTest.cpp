// Window snapping: the edge rules, the work area, and group drags made by
// the (simulated) window manager's moves.
#include "DisplayFixture.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/base/USound.h"
#include "framework/ui/CWindowSnapper.h"
#include "platform/sound.h"

namespace {

// SnapToWindow() changes the rectangle in place and returns whether it did. The rows mark out its
// reach: gaps of 5 and 10 pixels close and 13 does not; an overlap of 6 is pushed out and one of 9
// stays.
TEST(SnapRulesTest, ToAnotherWindow)
{
    const SRect other{100, 100, 200, 200};
    // With moving set, a snapped edge carries the opposite one along and the size is kept, except
    // where both top and bottom are near the other window's: then the height goes from 90 to 100.
    struct SCase {
        const char* name;
        SRect r;
        bool moving;
        SRect want;
        bool changed;
    } cases[] = {
        {"a 5 pixel gap closes", {205, 120, 305, 220}, true, {200, 120, 300, 220}, true},
        {"6 pixels of overlap push out", {194, 120, 294, 220}, true, {200, 120, 300, 220}, true},
        {"9 pixels of overlap stay", {191, 120, 291, 220}, true, {191, 120, 291, 220}, false},
        {"a 13 pixel gap stays", {213, 120, 313, 220}, true, {213, 120, 313, 220}, false},
        {"beside and 10 shorter takes top and bottom", {205, 105, 305, 195}, true, {200, 100, 300, 200}, true},
        {"a diagonal neighbour meets at the corner", {205, 205, 305, 305}, true, {200, 200, 300, 300}, true},
        {"sizing moves only the edge", {205, 120, 305, 220}, false, {200, 120, 305, 220}, true},
        {"below, lefts aligned", {104, 210, 204, 310}, true, {100, 200, 200, 300}, true},
    };
    for (const SCase& c : cases) {
        SRect r = c.r;
        EXPECT_EQ(CWindowSnapper::SnapToWindow(r, other, c.moving), c.changed) << c.name;
        EXPECT_EQ(r, c.want) << c.name;
    }
}

// The reach is 12 pixels, inside or outside the area's edge, and 13 stays. Both axes snap on their
// own: in the fourth row the right edge goes 990 to 1000 and the bottom 695 to 700. In the last
// row only the left edge moves, so the rectangle grows.
TEST(SnapRulesTest, ToTheWorkArea)
{
    const SRect area{0, 0, 1000, 700};
    struct SCase {
        SRect r;
        bool moving;
        SRect want;
    } cases[] = {
        {{13, 100, 113, 200}, true, {13, 100, 113, 200}},
        {{12, 100, 112, 200}, true, {0, 100, 100, 200}},
        {{-12, 100, 88, 200}, true, {0, 100, 100, 200}},
        {{895, 690, 990, 695}, true, {905, 695, 1000, 700}},
        {{12, 100, 112, 200}, false, {0, 100, 112, 200}},
    };
    for (const SCase& c : cases) {
        SRect r = c.r;
        CWindowSnapper::SnapToWorkArea(r, area, c.moving);
        EXPECT_EQ(r, c.want) << c.r.left << "," << c.r.top;
    }
}

// The snapper is one shared object that outlives each test, so its options and any open drag have
// to be put back by the fixture.
struct SnapperTest : DisplayFixture {
    CWindowSnapper& snapper = CWindowSnapper::Get();
    void SetUp() override
    {
        DisplayFixture::SetUp();
        display.SetWorkArea({0, 0, 1200, 900});
        // Both sound ids must be set, not just the switch: the attachments are not kept without
        // sounds.
        snapper.SetOptions(true, kSnapSoundId, kUnsnapSoundId);
    }
    void TearDown() override
    {
        // Ends a drag a failed test may have left open and turns snapping off while the display
        // fixture still stands; the base TearDown comes last.
        snapper.EndDrag(true);
        snapper.SetOptions(false, 0, 0);
        DisplayFixture::TearDown();
    }
    // The content rectangle is given without the frame. The frame adds 4 pixels left, right and
    // below and 24 above, so content {700, 400, 800, 500} has the frame {696, 376, 804, 504}.
    SWindowRecord* Shown(SRect content, Uint16 layer = kLayerDocument)
    {
        SWindowRecord* w = Make(layer, content);
        UWindow::SetVisible(w, 1);
        Pump();
        return w;
    }
    SRect Content(SWindowRecord* w)
    {
        SRect r;
        UWindow::GetBounds(w, r);
        return r;
    }
    // Plays a user's drag as the window manager reports it. Positions are those of the content's
    // top left corner, and the loop is pumped after each step so that it is handled before the
    // next one is made.
    void Drag(SWindowRecord* w, std::vector<SPoint> to)
    {
        display.BeginUserMove(w->window);
        Pump();
        for (const SPoint& p : to) {
            display.UserMovesTo(w->window, p.x, p.y);
            Pump();
        }
        display.EndUserMove(w->window);
        Pump();
    }
};

TEST_F(SnapperTest, AMoveSnapsAtRelease)
{
    SWindowRecord* d = Shown({700, 400, 800, 500});
    SWindowRecord* e = Shown({100, 400, 200, 500});
    // The frame ends 5 pixels left of d's frame.
    Drag(e, {{300, 400}, {587, 400}});
    // At 587 the right frame edge is 587 + 100 + 4 = 691, and d's frame starts at 696, so the
    // release moves e by 5 to 592.
    EXPECT_EQ(Content(e), (SRect{592, 400, 692, 500}));
    EXPECT_EQ(Content(d), (SRect{700, 400, 800, 500}));
    // The release also ends the group: no leader is left behind.
    EXPECT_EQ(snapper.GetLeader(), nullptr);
}

TEST_F(SnapperTest, ModalsNeitherSnapNorAttract)
{
    SWindowRecord* modal = Shown({700, 400, 800, 500}, kLayerModal);
    // A frame rectangle, as AdjustRect() takes it, not a content rectangle.
    SRect r{583, 376, 691, 504};
    EXPECT_FALSE(snapper.AdjustRect(modal, r, true));
    // The modal is out of sight while e is made and shown, and comes back before e is tested
    // against it.
    UWindow::SetVisible(modal, 0);
    SWindowRecord* e = Shown({100, 400, 200, 500});
    UWindow::SetVisible(modal, 1);
    Pump();
    // Its right edge is 5 pixels from the modal's frame. The same rectangle does snap to a
    // document window in that place, as OneSoundPerSnapAndPerRelease shows, so the layer alone
    // decides here.
    SRect near{583, 376, 691, 504};
    EXPECT_FALSE(snapper.AdjustRect(e, near, true));
}

// The frames form a chain: a ends at 304 where b starts, b ends at 412 where c starts, and the
// fourth window touches nothing. The followers must move by contact through b, not only by contact
// with a.
TEST_F(SnapperTest, AGroupFollowsItsLeader)
{
    struct SCase {
        const char* name;
        bool altBefore, altDuring;
        // How far the followers get of the leader's 50 pixels. Alt pressed after the first step
        // lets go of them, so they keep the 10 already made and miss the other 40.
        Int32 bMoved, cMoved;
    } cases[] = {
        {"group", false, false, 50, 50},
        {"alt held: alone", true, false, 0, 0},
        {"alt pressed during the drag", false, true, 10, 10},
    };
    for (const SCase& c : cases) {
        // b touches a's right frame edge, c touches only b.
        SWindowRecord* a = Shown({100, 100, 300, 250});
        SWindowRecord* b = Shown({308, 100, 408, 250});
        SWindowRecord* cc = Shown({416, 100, 516, 250});
        SWindowRecord* far = Shown({700, 500, 800, 600});
        // Set before the drag begins, since this case is about Alt at the start.
        display.SetAltDown(c.altBefore);
        display.BeginUserMove(a->window);
        Pump();
        display.UserMovesTo(a->window, 110, 100);
        Pump();
        if (c.altDuring)
            display.SetAltDown(true);
        display.UserMovesTo(a->window, 150, 100);
        Pump();
        display.EndUserMove(a->window);
        Pump();
        display.SetAltDown(false);
        EXPECT_EQ(Content(a).left, 150) << c.name;
        EXPECT_EQ(Content(b).left, 308 + c.bMoved) << c.name;
        EXPECT_EQ(Content(cc).left, 416 + c.cMoved) << c.name;
        EXPECT_EQ(Content(far).left, 700) << c.name;
        // The next case makes its windows in the same places, so leftovers would join its group.
        for (SWindowRecord* w : {a, b, cc, far})
            Drop(w);
    }
}

TEST_F(SnapperTest, AClosedFollowerLeavesTheGroup)
{
    SWindowRecord* a = Shown({100, 100, 300, 250});
    SWindowRecord* b = Shown({308, 100, 408, 250});
    SWindowRecord* c = Shown({416, 100, 516, 250});
    display.BeginUserMove(a->window);
    Pump();
    display.UserMovesTo(a->window, 110, 100);
    Pump();
    // The leader counts too: a, b and c.
    EXPECT_EQ(snapper.GroupSize(), 3u);
    // b goes in the middle of the drag, while it is still a member of the group.
    Drop(b);
    display.UserMovesTo(a->window, 120, 100);
    Pump();
    // Rebuilt from the leader: c touched a only through b.
    EXPECT_EQ(snapper.GroupSize(), 1u);
    // Read only now, as the first step has already carried c along; what matters is that it stays
    // put from here on.
    const Int32 cLeft = Content(c).left;
    display.UserMovesTo(a->window, 130, 100);
    Pump();
    EXPECT_EQ(Content(c).left, cLeft);
    display.EndUserMove(a->window);
    Pump();
}

TEST_F(SnapperTest, AttachmentsFollowContactsAndNeedSounds)
{
    SWindowRecord* d = Shown({700, 400, 800, 500});
    SWindowRecord* e = Shown({100, 400, 200, 500});
    Drag(e, {{587, 400}});
    // After the release the attachments are cleared; ask again mid-drag.
    SRect r{588, 376, 696, 504};
    // The rectangle is e's frame after the snap, its right edge at 696 on d's left edge. Asking
    // directly fills the attachments again without a drag.
    snapper.AdjustRect(e, r, true);
    EXPECT_TRUE(snapper.GetAttachments()[2]); // right side touches d
    snapper.EndDrag(true);
    // Snapping stays on and only the sounds go. The same contact then leaves no attachment.
    snapper.SetOptions(true, 0, 0);
    snapper.AdjustRect(e, r, true);
    EXPECT_FALSE(snapper.GetAttachments()[2]);
    (void)d;
}

TEST_F(SnapperTest, SizingSnapsTheEdgeAndLeavesTheGroup)
{
    // Made by hand because Shown() has no way to pass the resizable flag.
    SWindowRecord* a = Make(kLayerDocument, {100, 100, 300, 250}, kWindowResizable);
    UWindow::SetVisible(a, 1);
    SWindowRecord* b = Shown({308, 100, 408, 250});
    SWindowRecord* far = Shown({600, 100, 700, 250});
    display.BeginUserMove(a->window);
    Pump();
    // The bottom edge dragged to 5 pixels above the work area's bottom (900 - 4 - 5).
    display.UserSizes(a->window, {100, 100, 300, 891});
    Pump();
    display.EndUserMove(a->window);
    Pump();
    // The bottom frame edge was at 891 + 4 = 895 and snaps to 900, so the content ends at 896. The
    // top stays, as this is sizing and not a move.
    EXPECT_EQ(Content(a), (SRect{100, 100, 300, 896}));
    // b touches a's right frame edge and would follow a move; a sizing leaves it where it is.
    EXPECT_EQ(Content(b), (SRect{308, 100, 408, 250}));
    (void)far;
}

// The channel count stands for the sounds played. The loop is not pumped between the steps, so a
// sound already started is still counted when the next one is checked.
TEST_F(SnapperTest, OneSoundPerSnapAndPerRelease)
{
    static constexpr CPstr kDataFile = "Data//mlc19.dat"_pstr;
    SRezFile* data = URez::OpenFromPath(kDataFile);
    platform::sound::SetBackend(platform::sound::Backend::Discard);
    USound::SetEnabled(true);
    Shown({700, 400, 800, 500});
    SWindowRecord* e = Shown({100, 400, 200, 500});
    // Frames: d's left edge at 696; e's frame is 108 wide.
    const SRect kGap{583, 376, 691, 504};
    SRect gap = kGap;
    EXPECT_TRUE(snapper.AdjustRect(e, gap, true));
    EXPECT_EQ(USound::CountChannels(), 1u); // the snap sound
    // gap now holds the snapped rectangle, so this asks again from the attached position.
    SRect again = gap;
    snapper.AdjustRect(e, again, true);
    EXPECT_EQ(USound::CountChannels(), 1u); // still attached: nothing new
    // The right edge at 408 is far from d's 696, which breaks the contact.
    SRect away{300, 376, 408, 504};
    snapper.AdjustRect(e, away, true);
    EXPECT_EQ(USound::CountChannels(), 2u); // the unsnap sound
    snapper.EndDrag(true);
    snapper.SetOptions(true, 0, 0);
    SRect silent = kGap;
    // Without sound ids the snap itself still works, and the count stays at 2.
    EXPECT_TRUE(snapper.AdjustRect(e, silent, true));
    EXPECT_EQ(USound::CountChannels(), 2u);
    // Lets the sounds run out before the backend is changed and the data file closed. The bound of
    // 500 turns keeps a sound that never ends from hanging the test.
    for (int i = 0; i < 500 && USound::CountChannels() > 0; ++i)
        loop->Pump(platform::PumpMode::WaitForEvents);
    platform::sound::SetBackend(platform::sound::Backend::Alsa);
    URez::Close(data);
}

TEST_F(SnapperTest, ProgramMovesAreNeverSnapped)
{
    Shown({700, 400, 800, 500});
    SWindowRecord* e = Shown({100, 400, 200, 500});
    // This is the spot from which a user's drag snaps to 592 in AMoveSnapsAtRelease; set by the
    // program, the window stays at 587.
    UWindow::SetBounds(e, {592 - 5, 400, 692 - 5, 500});
    Pump();
    EXPECT_EQ(Content(e), (SRect{587, 400, 687, 500}));
}

} // namespace

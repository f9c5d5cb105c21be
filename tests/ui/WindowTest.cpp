// The window object: the list of all windows, its one view, drawing and the
// routing of input to the view.
#include "WindowFixture.h"

#include "framework/base/UError.h"
#include "framework/ui/UDragAndDrop.h"

#include <algorithm>

namespace {

using WindowTest = WindowFixture;

// Follows one set of windows through creation, the deletion of one in the middle, and DeleteAll,
// comparing CWindow's chain with the window layer's own list of records after each step.
TEST_F(WindowTest, TheListOfAllWindowsIsInOrderOfConstructionAndFeedsTheWindowLayer)
{
    auto* a = new CWindow({0, 0, 50, 50}, kLayerDocument);
    auto* b = new CWindow({0, 0, 50, 50}, kLayerFloating);
    // The last argument makes a the owner of c, which is why c turns up in a's owned windows
    // below.
    auto* c = new CWindow({0, 0, 50, 50}, kLayerModal, 0, 0, a);
    EXPECT_EQ(CWindow::GetFirstWindow(), a);
    EXPECT_EQ(a->GetNextWindow(), b);
    EXPECT_EQ(b->GetNextWindow(), c);
    EXPECT_EQ(c->GetNextWindow(), nullptr);
    EXPECT_EQ(UWindow::GetAllWindows(), (std::vector<SWindowRecord*>{a->GetRecord(), b->GetRecord(), c->GetRecord()}));
    EXPECT_EQ(CWindow::FromRecord(b->GetRecord()), b);
    EXPECT_EQ(b->GetLayer(), kLayerFloating);
    CPtrList owned;
    EXPECT_TRUE(a->GetOwnedWindows(owned));
    EXPECT_EQ(owned.GetCount(), 1u);
    // CPtrList counts its items from 1, so the single entry is item 1.
    EXPECT_EQ(owned.GetItem(1), c);

    // Both serials are kept before b is deleted, since b can't be asked for its own afterwards.
    const Uint64 aSerial = a->GetSerial(), bSerial = b->GetSerial();
    EXPECT_NE(aSerial, bSerial);
    delete b;
    EXPECT_FALSE(CWindow::IsLive(b, bSerial));
    EXPECT_TRUE(CWindow::IsLive(a, aSerial));
    // A living address with the wrong serial isn't live. This is what tells a new window from a
    // deleted one whose memory it got.
    EXPECT_FALSE(CWindow::IsLive(a, bSerial)) << "another window's serial";
    EXPECT_FALSE(CWindow::IsLive(nullptr, aSerial));
    // Deleting b closes the gap, so a is now followed directly by c.
    EXPECT_EQ(a->GetNextWindow(), c);
    EXPECT_EQ(UWindow::GetAllWindows(), (std::vector<SWindowRecord*>{a->GetRecord(), c->GetRecord()}));

    CWindow::DeleteAll();
    EXPECT_EQ(CWindow::GetFirstWindow(), nullptr);
    EXPECT_TRUE(UWindow::GetAllWindows().empty());
    EXPECT_EQ(screen.display.WindowCount(), 0u);
}

TEST_F(WindowTest, InstallingTheSameViewTwiceChangesNothingAndAnotherDeletesThePrevious)
{
    CWindow* w = Shown();
    RecordingView* first = ViewOf(w);
    bool firstGone = false;
    // The view reports its end through this pointer, so the test can learn of it without touching
    // a deleted view.
    first->destroyed = &firstGone;
    // Installing the view that is already there has to do nothing: the usual path deletes the
    // previous view, which here is the one being installed.
    w->InstallView(first);
    EXPECT_EQ(w->GetView(), first);
    EXPECT_FALSE(firstGone);

    // A view made with a window as its handler installs itself there and the window deletes the
    // one before. From here on first points to a deleted view.
    auto* second = new RecordingView(w, calls);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(w->GetView(), second);
    EXPECT_EQ(second->GetState(), kStateActive) << "the new view takes the window's state";
    EXPECT_EQ(second->GetHostWindow(), w);

    // Detaching gives the view back to the caller, who has to delete it, as the window no longer
    // does.
    CView* detached = w->DetachView();
    EXPECT_EQ(detached, second);
    EXPECT_EQ(w->GetView(), nullptr);
    delete detached;
}

TEST_F(WindowTest, DrawingFillsTheWindowThroughItsView)
{
    CWindow* w = Shown();
    // Kept because the view's color is changed twice below, while the corner pixel must still show
    // this one at the end.
    const SColor first = ViewOf(w)->color;
    EXPECT_EQ(screen.display.ReadPixel(Id(w), 0, 0), UGraphics::ToPixel(first));
    // The last pixel of a 60 by 40 window, so the drawing covers it up to its edges.
    EXPECT_EQ(screen.display.ReadPixel(Id(w), 59, 39), UGraphics::ToPixel(ViewOf(w)->color));

    // An invalidated part is drawn again, the view told after the copy.
    ViewOf(w)->color = kColorBlack;
    // Right and bottom lie outside the rectangle: pixel 10,10 is redrawn black and reads 0, while
    // 20,20 keeps the old color.
    ViewOf(w)->Refresh({10, 10, 20, 20});
    Pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"draw", "after draw"}));
    EXPECT_EQ(screen.display.ReadPixel(Id(w), 10, 10), 0u);
    EXPECT_NE(screen.display.ReadPixel(Id(w), 20, 20), 0u);

    // A failing view: nothing of its drawing reaches the screen.
    calls.clear();
    ViewOf(w)->color = kColorWhite;
    ViewOf(w)->failDraw = true;
    // The count is taken right before the failing Draw, because the earlier drawing has already
    // raised it.
    const int presents = screen.display.PresentCount();
    EXPECT_THROW(w->Draw({0, 0, 5, 5}), SError);
    EXPECT_EQ(screen.display.PresentCount(), presents);
    // The corner lay outside the black part, and the failed white drawing never got here, so it
    // still has the first color.
    EXPECT_EQ(screen.display.ReadPixel(Id(w), 0, 0), UGraphics::ToPixel(first));
    // The error leaves through Draw, which must still clear the record's drawing on the way out,
    // or a finished drawing would seem to be under way.
    EXPECT_EQ(w->GetRecord()->drawing, nullptr);

    // A hidden window draws nothing.
    calls.clear();
    // Switched off again, so that the empty log below comes from the hidden window and not from a
    // view that throws.
    ViewOf(w)->failDraw = false;
    w->SetVisible(0);
    w->Draw({0, 0, 5, 5});
    EXPECT_TRUE(calls.empty());
}

TEST_F(WindowTest, InputReachesTheView)
{
    CWindow* w = Shown();
    auto& d = screen.display;
    // The cases run in this order on one window and build on each other: the first move is
    // reported as an enter, and only the next one, with the pointer already inside, as a move.
    struct SCase {
        const char* name;
        std::function<void()> inject;
        std::vector<std::string> seen;
    } cases[] = {
        {"first move", [&] { d.Move(Id(w), 7, 8); }, {"enter 7,8"}},
        {"move", [&] { d.Move(Id(w), 9, 9); }, {"move 9,9"}},
        {"press", [&] { d.Press(Id(w), 1, 5, 6); }, {"down 5,6"}},
        {"release", [&] { d.Release(Id(w), 1, 5, 6); }, {"up 5,6"}},
        {"key", [&] { d.KeyDown(Id(w), 33, U'a', 0); }, {"key 33"}},
        {"key up", [&] { d.KeyUp(Id(w), 33, U'a', 0); }, {"key up 33"}},
    };
    for (const SCase& c : cases) {
        calls.clear();
        c.inject();
        Pump();
        std::vector<std::string> seen;
        // Entries that begin with "state" are left out, as activation may come at any point; a
        // draw or a second input event would still fail the comparison.
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(seen),
                     [](const std::string& s) { return s.rfind("state", 0) != 0; });
        EXPECT_EQ(seen, c.seen) << c.name;
    }
    SKeyEvent key;
    key.keyCode = 40;
    // The result tells whether the view took the key, so a caller can offer it elsewhere. It
    // follows the view's own answer, and is false when there is no view.
    EXPECT_TRUE(w->HandleKeyDown(key));
    ViewOf(w)->takeKeys = false;
    EXPECT_FALSE(w->HandleKeyDown(key));
    delete w->DetachView();
    EXPECT_FALSE(w->HandleKeyDown(key)) << "no view takes no key";
}

TEST_F(WindowTest, StateChangesReachTheView)
{
    CWindow* w = Shown();
    EXPECT_EQ(ViewOf(w)->GetState(), kStateActive);
    // Showing a second window makes it the active one, and the first window's view learns of that
    // once the events are pumped.
    CWindow* other = Shown({300, 300, 340, 340});
    Pump();
    EXPECT_EQ(ViewOf(w)->GetState(), kStateInactive);
    EXPECT_EQ(ViewOf(other)->GetState(), kStateActive);
    w->SetVisible(0);
    Pump();
    // Hiding is a state of its own, not just inactive, and the view gets the same value as its
    // window.
    EXPECT_EQ(w->GetState(), kStateHidden);
    EXPECT_EQ(ViewOf(w)->GetState(), kStateHidden);
}

// A key that comes together with its window's activation (a busy program
// reads both at once) finds the view active already.
TEST_F(WindowTest, AKeyAfterTheActivationFindsTheViewActive)
{
    CWindow* w = Shown();
    CWindow* other = Shown({300, 300, 340, 340});
    Pump();
    ASSERT_EQ(ViewOf(w)->GetState(), kStateInactive);
    calls.clear();
    // Both events are put in before a single Pump, so the program finds the key already waiting
    // when it handles the activation.
    screen.display.UserActivates(Id(w));
    screen.display.KeyDown(Id(w), 33, U'a', 0);
    Pump();
    // Both views write here: w's goes active, the other's inactive, then the key.
    std::vector<std::string> seen;
    // Drawing may fall anywhere among these, so it is left out; the order of the states and the
    // key is what counts.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(seen),
                 [](const std::string& s) { return s.rfind("draw", 0) != 0 && s != "after draw"; });
    EXPECT_EQ(seen, (std::vector<std::string>{"state " + std::to_string(kStateActive),
                                              "state " + std::to_string(kStateInactive), "key 33"}));
    EXPECT_EQ(ViewOf(w)->GetState(), kStateActive);
    delete other;
}

TEST_F(WindowTest, TheViewFollowsTheWindowsSize)
{
    CWindow* w = Shown();
    // The window takes screen coordinates, its view starts at 0,0: 150 - 50 = 100 wide and 110 -
    // 60 = 50 high.
    w->SetWindowBounds({50, 60, 150, 110});
    EXPECT_EQ(ViewOf(w)->GetBounds(), (SRect{0, 0, 100, 50}));
    // Moving keeps the size: 10 + 100 = 110 and 20 + 50 = 70.
    w->MoveTo({10, 20});
    SRect r;
    w->GetBounds(r);
    EXPECT_EQ(r, (SRect{10, 20, 110, 70}));
    Int32 h = 0, v = 0;
    ViewOf(w)->GetScreenOrigin(h, v);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(v, 20);
    // The user sizes it: message 22.
    screen.display.UserSizes(Id(w), {10, 20, 90, 100});
    Pump();
    EXPECT_EQ(ViewOf(w)->GetBounds(), (SRect{0, 0, 80, 80}));
    SRect visible;
    ViewOf(w)->GetVisibleRect(visible);
    EXPECT_EQ(visible, (SRect{0, 0, 80, 80}));
    EXPECT_FALSE(w->SendBehind(nullptr, false));
}

TEST_F(WindowTest, CaptureIsHeldForTheViewUntilLost)
{
    CWindow* w = Shown();
    RecordingView* v = ViewOf(w);
    v->TakeCapture();
    EXPECT_EQ(w->GetMouseCaptureView(), v);
    EXPECT_EQ(UWindow::GetCaptureHolder(), w->GetRecord());
    v->DropCapture();
    // The window learns of the lost capture from an event. Only after this Pump is its capture
    // view null and the view told.
    Pump();
    EXPECT_EQ(w->GetMouseCaptureView(), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "capture lost"), calls.end());
    // Only the window's own view may capture.
    RecordingView stranger(nullptr, calls);
    // This view has no handler and isn't the window's view, so the request leaves the capture as
    // it was, held by no view.
    w->CaptureMouse(&stranger);
    EXPECT_EQ(w->GetMouseCaptureView(), nullptr);
}

TEST_F(WindowTest, ADropIsAcceptedOnlyWhenTheViewTakesIt)
{
    struct DropView : RecordingView {
        bool take;
        DropView(CViewHandler* owner, std::vector<std::string>& log, bool t) : RecordingView(owner, log), take(t) {}
        // Writes down the point before answering, so the log shows that the view was asked even
        // when it refuses.
        bool Drop(const SMouseEvent& e) override
        {
            log.push_back("drop " + std::to_string(e.x) + "," + std::to_string(e.y));
            return take;
        }
    };
    const struct {
        const char* name;
        int view; // 0 none, 1 refuses, 2 takes
        Uint8 accepted;
    } cases[] = {{"no view", 0, 0}, {"refused", 1, 0}, {"taken", 2, 1}};
    for (const auto& c : cases) {
        CWindow* w = Shown();
        // The recording view that Shown installed goes first, so the first case really has no
        // view.
        delete w->DetachView();
        if (c.view)
            new DropView(w, calls, c.view == 2);
        // Another program's drag: the record owns its (empty) data.
        struct NoData : CDragData {
            bool HasFormat(Uint16) override { return false; }
            const std::vector<Uint8>* GetBlock(Uint16) override { return nullptr; }
        };
        SDragRecord* record = UDragAndDrop::NewDrag();
        record->data = new NoData;
        // Starts as the opposite of what is expected, 1 for a refusal and 0 for a taken drop, so
        // that a record nobody wrote to fails the test.
        record->accepted = Uint8(1 - c.accepted);
        // Handles what showing the window and changing its view left behind, so the cleared log
        // holds only what the drop causes.
        Pump();
        calls.clear();
        // The point is on the screen and the view gets it relative to the window, so 105,107
        // becomes 5,7. There is no Pump before the checks: the answer must be in the record when
        // the call returns.
        UWindow::PostDragMessage(w->GetRecord(), record, kMsgDrop, 0, 105, 107);
        EXPECT_EQ(record->accepted, c.accepted) << c.name;
        std::erase_if(calls, [](const std::string& s) { return s.find("draw") != std::string::npos; });
        EXPECT_EQ(calls, c.view ? std::vector<std::string>{"drop 5,7"} : std::vector<std::string>{}) << c.name;
        // Frees the NoData along with the record, so the test doesn't delete it.
        UDragAndDrop::DisposeDrag(record);
        delete w;
    }
}

// A test's own screen inside the program's: when it goes, windows are made on
// the program's screen again, not on no screen at all.
TEST_F(WindowTest, AScreenOfItsOwnHandsTheWindowLayerBackToTheOneItFound)
{
    {
        // Takes over as the window layer's display while this block runs. The inner window is
        // deleted before the block ends, while its screen still exists.
        OffscreenScreen own;
        EXPECT_EQ(UWindow::GetDisplay(), &own.display);
        CWindow* inner = Shown();
        EXPECT_EQ(own.display.WindowCount(), 1u);
        delete inner;
    }
    // Asserted rather than expected, since the window shown next needs a display to be made on.
    ASSERT_EQ(UWindow::GetDisplay(), &screen.display);
    Shown();
    // One and not two: the inner window was made on the other screen and was never counted here.
    EXPECT_EQ(screen.display.WindowCount(), 1u);
}

} // namespace

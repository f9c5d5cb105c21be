#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/ui/CView.h"
#include "framework/ui/UWindow.h"
#include "tests/support/PStringBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner that writes down what its views tell it.
struct RecordingOwner : CViewHandler {
    std::vector<std::string> calls;
    std::vector<SRect> refreshed;
    std::vector<SHitRecord> hits;
    SRect visible{0, 0, 1000, 1000};
    bool failOnBoundsChange = false;

    void InstallView(CView*) override { calls.push_back("install"); }
    void RemoveView(CView*) override { calls.push_back("remove"); }
    void ViewBoundsChanged(CView*, const SRect&) override
    {
        calls.push_back("bounds");
        if (failOnBoundsChange)
            Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
    void ViewVisibilityChanged(CView*, bool v) override { calls.push_back(v ? "shown" : "hidden"); }
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
    void GetViewVisibleBounds(CView*, SRect& out) override { out = visible; }
    void CaptureMouse(CView*) override { calls.push_back("capture"); }
    void ReleaseMouse(CView*) override { calls.push_back("release"); }
};

struct ViewFixture : ::testing::Test {
    RecordingOwner owner;
    CView view{&owner, {10, 10, 50, 30}};

    void ShowInWindow()
    {
        view.SetState(kViewInactive);
        view.SetVisible(true);
        owner.refreshed.clear();
        owner.calls.clear();
    }
};

TEST_F(ViewFixture, StartsEnabledHiddenAndInstalled)
{
    EXPECT_EQ(owner.calls, std::vector<std::string>{"install"});
    EXPECT_EQ(view.GetHandler(), &owner);
    EXPECT_EQ(view.GetState(), kViewHidden);
    EXPECT_EQ(view.GetFlags(), kViewEnabled);
    EXPECT_EQ(view.GetOptions(), 0);
    view.Refresh(view.GetBounds());
    EXPECT_TRUE(owner.refreshed.empty());
}

TEST_F(ViewFixture, MovingRefreshesTheUnionOnce)
{
    ShowInWindow();
    EXPECT_FALSE(view.SetBounds({10, 10, 50, 30}));
    EXPECT_TRUE(owner.refreshed.empty());
    EXPECT_TRUE(view.SetBounds({40, 20, 60, 40}));
    ASSERT_EQ(owner.refreshed.size(), 1u);
    EXPECT_EQ(owner.refreshed[0], (SRect{40, 20, 60, 40}));  // clamped into the new bounds
    EXPECT_EQ(owner.calls, std::vector<std::string>{"bounds"});
}

TEST_F(ViewFixture, FailingOwnerPutsTheOldBoundsBack)
{
    ShowInWindow();
    owner.failOnBoundsChange = true;
    EXPECT_THROW(view.SetBounds({0, 0, 5, 5}), SError);
    EXPECT_EQ(view.GetBounds(), (SRect{10, 10, 50, 30}));
}

TEST_F(ViewFixture, HidingInvalidatesItsArea)
{
    ShowInWindow();
    EXPECT_TRUE(view.SetVisible(false));
    EXPECT_EQ(owner.refreshed, std::vector<SRect>{view.GetBounds()});
    EXPECT_EQ(owner.calls, std::vector<std::string>{"hidden"});
    EXPECT_FALSE(view.IsVisible());
    EXPECT_FALSE(view.SetVisible(false));
}

TEST_F(ViewFixture, RefreshIsClampedIntoTheBounds)
{
    ShowInWindow();
    view.Refresh({0, 0, 20, 100});
    view.Refresh({100, 100, 200, 200});
    EXPECT_EQ(owner.refreshed, std::vector<SRect>{(SRect{10, 10, 20, 30})});
}

TEST_F(ViewFixture, HitCarriesUpTo2048DataBytes)
{
    view.SetID(7);
    view.SetTag(9);
    std::vector<Uint8> data(2049, 0x5A);
    view.Hit(kHitChanged, 1, 2, data.data(), 2048);
    ASSERT_EQ(owner.hits.size(), 1u);
    const SHitRecord& hit = owner.hits[0];
    EXPECT_EQ(hit.view, &view);
    EXPECT_EQ(hit.id, 7u);
    EXPECT_EQ(hit.tag, 9u);
    EXPECT_EQ(hit.type, kHitChanged);
    EXPECT_EQ(hit.part, 1u);
    EXPECT_EQ(hit.value, 2u);
    EXPECT_EQ(hit.dataLength, 2048);
    EXPECT_EQ(hit.data[2047], 0x5A);
    EXPECT_EQ(SHitRecordSize(hit), kHitHeaderSize + 2048);

    try {
        view.Hit(kHitChanged, 1, 2, data.data(), 2049);
        FAIL() << "2049 bytes were taken";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 2);
    }
    EXPECT_EQ(owner.hits.size(), 1u);
}

TEST(View, HitWithoutOwnerDoesNothingWhateverTheLength)
{
    CView view(nullptr, {0, 0, 10, 10});
    Uint8 data[300] = {};
    EXPECT_NO_THROW(view.Hit(kHitAction, 0, 0, data, 300));
}

TEST_F(ViewFixture, FocusFollowsTheStates)
{
    struct Case {
        bool canFocus, visible, enabled;
        Uint8 state;
        bool took;
        Uint8 after;
    } cases[] = {
        {true, true, true, kViewInactive, true, kViewActive},
        {true, true, true, kViewActive, false, kViewInactive},
        {true, true, true, kViewBlocked, false, kViewBlocked},
        {true, true, true, kViewHidden, false, kViewHidden},
        {false, true, true, kViewInactive, false, kViewInactive},
        {true, false, true, kViewInactive, false, kViewInactive},
        {true, true, false, kViewInactive, false, kViewInactive},
    };
    for (const Case& c : cases) {
        CView v(nullptr, {0, 0, 10, 10});
        v.SetCanFocus(c.canFocus);
        v.SetVisible(c.visible);
        v.SetEnabled(c.enabled);
        v.SetState(c.state);
        EXPECT_EQ(v.TabFocusNext(), c.took) << int(c.state);
        EXPECT_EQ(v.GetState(), c.after) << int(c.state);
    }
}

TEST_F(ViewFixture, MouseButtonsSetTheirFlags)
{
    SMouseEvent e;
    const Uint16 buttons[] = {kMouseButtonPrimary, kMouseButtonSecondary, kMouseButtonMiddle, 1};
    for (Uint16 button : buttons) {
        e.button = button;
        view.MouseDown(e);
    }
    EXPECT_EQ(view.GetFlags() & 0x07, 0x07);
    e.button = kMouseButtonSecondary;
    view.MouseUp(e);
    EXPECT_EQ(view.GetFlags() & 0x07, 0x05);
}

TEST_F(ViewFixture, EmptyTooltipTextIsNone)
{
    const Uint8 empty[] = {0};
    constexpr CPstr tip = "abc"_pstr;
    view.SetTooltipText(empty, tip);
    EXPECT_EQ(view.GetTooltipText(), nullptr);
    ASSERT_NE(view.GetAlternateTooltipText(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.GetAlternateTooltipText()), 4), PStringBytes("abc"_pstr));
}

TEST_F(ViewFixture, VisibleRectIsCutByTheOwner)
{
    owner.visible = {0, 0, 30, 20};
    SRect r;
    view.GetVisibleRect(r);
    EXPECT_EQ(r, (SRect{10, 10, 30, 20}));
    CView loose(nullptr, {5, 5, 8, 8});
    loose.GetVisibleRect(r);
    EXPECT_EQ(r, (SRect{5, 5, 8, 8}));
}

TEST_F(ViewFixture, ChangingOwnerMovesTheView)
{
    ShowInWindow();
    RecordingOwner other;
    view.SetHandler(&other);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"remove"});
    EXPECT_EQ(other.calls, std::vector<std::string>{"install"});
    EXPECT_EQ(other.refreshed.size(), 1u);
    view.SetHandler(&other);
    EXPECT_EQ(other.calls.size(), 1u);
    view.SetHandler(nullptr);
    EXPECT_EQ(view.GetHandler(), nullptr);
}

TEST(View, DestructionReleasesCaptureAndLeavesTheOwner)
{
    RecordingOwner owner;
    auto* view = new CView(&owner, {0, 0, 4, 4});
    view->TakeCapture();
    delete view;
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"install", "capture", "release", "remove"}));
}

TEST(View, SerialTellsANewViewFromADeadOne)
{
    auto* first = new CView(nullptr, {0, 0, 1, 1});
    const CView* address = first;
    Uint64 serial = first->GetSerial();
    EXPECT_TRUE(CView::IsLive(address, serial));
    delete first;
    EXPECT_FALSE(CView::IsLive(address, serial));
    CView second(nullptr, {0, 0, 1, 1});
    EXPECT_FALSE(CView::IsLive(&second, serial));
    EXPECT_TRUE(CView::IsLive(&second, second.GetSerial()));
}

} // namespace

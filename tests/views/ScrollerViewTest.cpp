/*
 * Checks a view that scrolls one document inside a frame with optional bars: its layout and range,
 * scrolling by bar, key and code, the passing on of mouse, focus and drags, and the drawn pixels.
 * Most tests get a live scroller from Make, act on it with events from At and Key, and read the
 * result through V and H. The document records what reaches it, which shows what the scroller kept
 * for itself. Time is driven by hand, so held buttons repeat only when a test calls Wait. Most
 * numbers follow from a 200 by 100 scroller whose visible area is 181 by 96.
 */
#include "../support/ManualLoop.h"
#include "../ui/PixelArt.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CScrollerView.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using pixelart::Image;
using pixelart::Letters;
using pixelart::Rows;

namespace {

struct Owner : CViewHandler {
    std::vector<SRect> refreshed;
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
};

// The scrolled view: records what reaches it and how it is drawn.
struct Document : CView {
    std::vector<Uint16> keys;
    std::vector<SPoint> downs;
    SPoint drawOrigin, drawOffset;
    SRect drawUpdate;
    SRect black; // filled black when drawn
    std::function<Int32(Int32)> fullHeightForWidth;

    Document(CViewHandler* owner, Int32 w, Int32 h) : CView(owner, {0, 0, w, h}) { SetVisible(true); }
    // Claims every key, so a true result from the scroller does not say who handled it; the
    // recorded list does.
    bool KeyDown(const SKeyEvent& e) override
    {
        keys.push_back(e.keyCode);
        return true;
    }
    // Stores the coordinates as delivered, which lets a test check the scroller's conversion into
    // document coordinates.
    void MouseDown(const SMouseEvent& e) override
    {
        CView::MouseDown(e);
        downs.push_back({e.x, e.y});
    }
    // Notes the origin, its offset and the update area as the scroller set them up, then paints
    // the black rectangle in document coordinates. Where it lands in the image shows whether the
    // shift was right.
    void Draw(SGraphicsContext& ctx, const SRect& update, Uint32) override
    {
        UGraphics::GetOrigin(&ctx, drawOrigin);
        UGraphics::GetOriginOffset(&ctx, drawOffset);
        drawUpdate = update;
        UGraphics::SetColor(&ctx, kColorBlack);
        UGraphics::FillRect(&ctx, black);
    }
    // Stands in for text that wraps: when the function is set, the height depends on the present
    // width. Without it the base class answers.
    Int32 GetFullHeight() override
    {
        return fullHeightForWidth ? fullHeightForWidth(GetBounds().Width()) : CView::GetFullHeight();
    }
};

struct ScrollerFixture : ::testing::Test {
    ManualLoop loop;
    Owner owner;

    void SetUp() override { UApplication::Init(); }
    void TearDown() override { ManualLoop::Drain(); }

    // Makes the scroller visible and gives it the inactive state: able to react to the mouse, but
    // without the focus.
    static CScrollerView* Live(CScrollerView* s)
    {
        s->SetVisible(true);
        s->SetState(kViewInactive);
        return s;
    }
    // The document attaches itself through its constructor, and Doc fetches it again from the
    // scroller. The caller owns the scroller returned. The default 0x0A gives a frame and a
    // vertical bar.
    CScrollerView* Make(Int32 docW, Int32 docH, Uint16 options = 0x0A, const SRect& bounds = {0, 0, 200, 100})
    {
        auto* s = Live(new CScrollerView(&owner, bounds, options, 0));
        new Document(s, docW, docH);
        return s;
    }
    // The cast holds only because the scrollers passed here were given a Document or a type
    // derived from it.
    static Document* Doc(CScrollerView* s) { return static_cast<Document*>(s->GetView()); }
    static Int32 V(CScrollerView* s)
    {
        Int32 h, v;
        s->GetScrollPosition(h, v);
        return v;
    }
    static Int32 H(CScrollerView* s)
    {
        Int32 h, v;
        s->GetScrollPosition(h, v);
        return h;
    }
    static SMouseEvent At(Int32 x, Int32 y)
    {
        SMouseEvent e;
        e.x = x;
        e.y = y;
        e.button = kMouseButtonPrimary;
        return e;
    }
    static bool Key(CScrollerView* s, Uint16 code)
    {
        SKeyEvent k;
        k.keyCode = code;
        return s->KeyDown(k);
    }
    // Moves the clock first and then processes messages, so that a repeat which has come due takes
    // effect before the next check.
    void Wait(Uint32 ms)
    {
        loop.Advance(ms);
        UApplication::ProcessMessages();
    }
};

TEST_F(ScrollerFixture, LayoutTable)
{
    // The bars are 16 wide. With 0x0A the bar lies 1 pixel inside the edge, from 183 to 199, and
    // the content 2 pixels in, so 181 by 96 remains. Being able to take the focus moves everything
    // in by one more pixel. The horizontal bar takes 16 from the bottom and shortens the vertical
    // one to 84. A margin shrinks only the visible area: with 3 it starts at 5 while the bar stays
    // put.
    struct Case {
        Uint16 options;
        bool canFocus;
        Int16 margin;
        SRect visible, vbar, hbar;
    } cases[] = {
        {0x0A, false, 0, {2, 2, 183, 98}, {183, 1, 199, 99}, {}},
        {0x0A, true, 0, {3, 3, 182, 97}, {182, 2, 198, 98}, {}},
        {0x0B, false, 0, {2, 2, 183, 83}, {183, 1, 199, 84}, {1, 83, 184, 99}},
        {0x2A, true, 0, {2, 2, 183, 98}, {183, 1, 199, 99}, {}},    // no ring, no pixel for it
        {0x12, false, 0, {1, 1, 184, 99}, {184, 0, 200, 100}, {}}, // plain frame
        {0x00, false, 4, {4, 4, 196, 96}, {}, {}},                 // no frame, no bar, margin
        {0x0A, false, 3, {5, 5, 180, 95}, {183, 1, 199, 99}, {}},
    };
    for (const Case& c : cases) {
        CScrollerView s(&owner, {0, 0, 200, 100}, c.options, c.margin);
        s.SetCanFocus(c.canFocus);
        EXPECT_EQ(s.GetVisibleWidth(), c.visible.Width()) << c.options;
        EXPECT_EQ(s.GetVisibleArea(), c.visible) << c.options << " " << c.canFocus;
        // A bar's rectangle is compared only when its option is set; the empty rectangles in the
        // other rows are not checked.
        if (c.options & kScrollerVerticalBar) {
            EXPECT_EQ(s.GetVerticalBarRect(), c.vbar) << c.options;
        }
        if (c.options & kScrollerHorizontalBar) {
            EXPECT_EQ(s.GetHorizontalBarRect(), c.hbar) << c.options;
        }
    }
}

TEST_F(ScrollerFixture, RangeIsNeverNegative)
{
    // The maximum is the content less the 96 visible pixels, 300 - 96 = 204, and stops at 0 when
    // the content fits exactly or is shorter.
    struct Case {
        Int32 content;
        Int32 maximum;
        bool canScroll;
        Int32 atBottom;
    } cases[] = {
        {300, 204, true, 204},
        {96, 0, false, 0},
        {50, 0, false, 0}, // shorter than the view: nothing to scroll, and at the bottom
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScrollerView> s(Make(100, c.content));
        s->ScrollToBottom();
        EXPECT_EQ(V(s.get()), c.atBottom) << c.content;
        EXPECT_EQ(s->GetVerticalMaximum(), c.maximum) << c.content;
        EXPECT_EQ(s->CanScrollVertically(), c.canScroll) << c.content;
        EXPECT_TRUE(s->IsScrolledToBottom()) << c.content;
        // Too large a value ends at the maximum.
        s->ScrollTo(0, 500);
        EXPECT_EQ(V(s.get()), c.atBottom);
        // A position of -1 does not go to the top: the scroller is at the bottom from the step
        // before and stays there.
        s->ScrollTo(0, -1);
        EXPECT_EQ(V(s.get()), c.atBottom);
        s->ScrollTo(0, 0);
        // Position 0 counts as the bottom only when there is nothing to scroll.
        EXPECT_EQ(s->IsScrolledToBottom(), !c.canScroll) << c.content;
    }
}

TEST_F(ScrollerFixture, AShortListIsFollowedAsItGrows)
{
    std::unique_ptr<CScrollerView> s(Make(100, 50));
    ASSERT_TRUE(s->IsScrolledToBottom());
    for (Int32 h : {80, 120, 300}) {
        // Must be asked before the document grows, since afterwards the old position is no longer
        // the bottom. At 80 the document still fits in 96, at 120 the position becomes 24 and at
        // 300 it becomes 204.
        const bool follow = s->IsScrolledToBottom();
        Doc(s.get())->SetBounds({0, 0, 100, h});
        if (follow)
            s->ScrollToBottom();
    }
    EXPECT_EQ(V(s.get()), 204);
}

TEST_F(ScrollerFixture, ShrinkingDocumentKeepsItsEndInView)
{
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    s->ScrollToBottom();
    // The position was 204 but the maximum is now 200 - 96 = 104, so it is pulled back and the
    // document's end meets the bottom of the view.
    Doc(s.get())->SetBounds({0, 0, 100, 200});
    EXPECT_EQ(V(s.get()), 104);
    EXPECT_EQ(s->GetContentRect().bottom, s->GetVisibleArea().bottom);
    // Shorter than the view: the position goes to 0 and the document lines up with the top,
    // leaving the empty space below it.
    Doc(s.get())->SetBounds({0, 0, 100, 50});
    EXPECT_EQ(V(s.get()), 0);
    EXPECT_EQ(s->GetContentRect().top, s->GetVisibleArea().top);
}

TEST_F(ScrollerFixture, RevealRectScrollsTheLeast)
{
    // The view shows 96 rows. To bring 150 to 170 in from below it scrolls to 170 - 96 = 74.
    // Centred, the middle at 160 goes to row 48, giving 112. A rectangle 200 high cannot fit, so
    // its top decides.
    struct Case {
        Int32 start;
        SRect rect;
        Uint16 options;
        Int32 expected;
    } cases[] = {
        {0, {0, 10, 50, 20}, 0x200, 0},     // already visible
        {0, {0, 10, 50, 20}, 0, 0},
        {0, {0, 150, 50, 170}, 0x200, 74},  // below: just its bottom edge shows
        {0, {0, 150, 50, 170}, 0, 74},
        {100, {0, 10, 50, 20}, 0, 10},      // above: its top at the top
        {0, {0, 150, 50, 170}, 0x08, 150},  // asked to the top
        {0, {0, 150, 50, 170}, 0x40, 112},  // centred
        {0, {0, 100, 50, 300}, 0, 100},     // taller than the view: its top at the top
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScrollerView> s(Make(100, 300));
        s->ScrollTo(0, c.start);
        s->RevealRect(c.rect, c.options);
        EXPECT_EQ(V(s.get()), c.expected) << c.rect.top << " " << c.options;
        // Each rectangle is 50 wide and already visible sideways, so the horizontal position must
        // not move.
        EXPECT_EQ(H(s.get()), 0);
    }
    // A scrolled view reaches the same through its own RevealRect.
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    Doc(s.get())->RevealRect({0, 150, 50, 170}, 0);
    EXPECT_EQ(V(s.get()), 74);
}

TEST_F(ScrollerFixture, ResizeMovesAndFitsTheScrolledView)
{
    std::unique_ptr<CScrollerView> s(Make(181, 100));
    Document* doc = Doc(s.get());
    // The width follows the scroller and the height is asked of the document again. The order
    // matters: the height depends on the new width.
    doc->SetSizing(Uint8(kSizeRightFollowsRight) | Uint8(kSizeHeightFollowsContent));
    doc->fullHeightForWidth = [](Int32 w) { return 36200 / w; }; // text that wraps
    s->SetBounds({0, 0, 300, 100});
    // The scroller gains 100, so the document goes from 181 to 281 wide, and 36200 / 281 gives 128
    // rows in whole numbers. The range becomes 128 - 96 = 32.
    EXPECT_EQ(doc->GetBounds(), (SRect{0, 0, 281, 36200 / 281}));
    EXPECT_EQ(s->GetVerticalMaximum(), 36200 / 281 - 96);
    // Now the bottom edge follows instead of the content, so 50 more pixels of scroller add 50 to
    // the 128 rows, whatever the text needs.
    doc->SetSizing(kSizeBottomFollowsBottom);
    s->SetBounds({0, 0, 300, 150});
    EXPECT_EQ(doc->GetBounds().bottom, 36200 / 281 + 50);
}

TEST_F(ScrollerFixture, ArrowScrollsThenRepeatsWhileHeld)
{
    std::unique_ptr<CScrollerView> s(Make(100, 1000));
    const SMouseEvent down = At(190, 90); // the down arrow
    // The pointer has to be inside for a held button to repeat, so the enter event comes before
    // the press.
    s->MouseEnter(down);
    s->MouseDown(down);
    // The press itself scrolls 16 at once. Each repeat, every 25 ms, moves 32: 16, 48, 80, 112.
    EXPECT_EQ(V(s.get()), 16);
    EXPECT_EQ(s->GetVerticalPressedPart(), kScrollPartLastArrow);
    // One millisecond short of the interval, so nothing may move yet.
    Wait(24);
    EXPECT_EQ(V(s.get()), 16);
    Wait(1);
    EXPECT_EQ(V(s.get()), 48);
    Wait(25);
    EXPECT_EQ(V(s.get()), 80);
    // Off the scroller the press holds but does not scroll.
    s->MouseLeave(At(250, 90));
    Wait(100);
    EXPECT_EQ(V(s.get()), 80);
    s->MouseEnter(down);
    Wait(25);
    EXPECT_EQ(V(s.get()), 112);
    s->MouseUp(down);
    EXPECT_EQ(s->GetVerticalPressedPart(), 0);
    // Much longer than one interval, to show that the release ended the repeats.
    Wait(200);
    EXPECT_EQ(V(s.get()), 112);
    // The up arrow, never past the top.
    s->MouseDown(At(190, 5));
    for (int i = 0; i < 4; ++i)
        Wait(25);
    s->MouseUp(At(190, 5));
    EXPECT_EQ(V(s.get()), 0);
}

TEST_F(ScrollerFixture, PageAreaPagesOnceOnAClickAndRepeatsWhenHeld)
{
    std::unique_ptr<CScrollerView> s(Make(100, 1000));
    const SMouseEvent page = At(190, 75); // below the thumb
    s->MouseEnter(page);
    s->MouseDown(page);
    // Unlike an arrow, the page area does not scroll on the press. It only marks the part, and a
    // short click pages by the visible 96 on release.
    EXPECT_EQ(V(s.get()), 0);
    EXPECT_EQ(s->GetVerticalPressedPart(), kScrollPartPageAfter);
    s->MouseUp(page);
    EXPECT_EQ(V(s.get()), 96);

    s->MouseDown(page);
    // Held down, the page area repeats after 100 ms, more slowly than the arrows, and moves one
    // page each time: 96, 192, 288.
    Wait(100);
    EXPECT_EQ(V(s.get()), 192);
    Wait(100);
    EXPECT_EQ(V(s.get()), 288);
    s->MouseUp(page); // it repeated: no page on release
    EXPECT_EQ(V(s.get()), 288);

    // The horizontal page is the visible width.
    std::unique_ptr<CScrollerView> wide(Make(1000, 1000, 0x0B));
    const SMouseEvent hpage = At(120, 90);
    wide->MouseEnter(hpage);
    wide->MouseDown(hpage);
    EXPECT_EQ(wide->GetHorizontalPressedPart(), kScrollPartPageAfter);
    wide->MouseUp(hpage);
    EXPECT_EQ(H(wide.get()), 181);
    EXPECT_EQ(V(wide.get()), 0);
}

TEST_F(ScrollerFixture, ThumbDragFollowsThePointer)
{
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    // The thumb's top is at 17, below the 1 pixel edge and the 16 pixel arrow, so y = 25 is 8
    // pixels into it.
    s->MouseEnter(At(190, 25));
    s->MouseDown(At(190, 25)); // on the thumb, 8 px into it
    EXPECT_EQ(s->GetVerticalPressedPart(), kScrollPartThumb);
    EXPECT_EQ(V(s.get()), 0);
    // Far below the bar the drag stops at the maximum, 300 - 96 = 204. The drag keeps going
    // although the pointer has left the scroller's bounds.
    s->MouseMove(At(190, 500));
    EXPECT_EQ(V(s.get()), 204);
    s->MouseMove(At(190, 40)); // the thumb's top follows to 32
    SRect thumb;
    // Asks the appearance where it would put the thumb for the present value, with the maximum
    // 204, the 96 visible and the 300 in all. This compares pixels without repeating the thumb's
    // arithmetic here.
    UAppearance::GetScrollBarPart(s->GetVerticalBarRect(), {Uint32(V(s.get())), 204, 96, 300, 0}, kScrollPartThumb,
                                  thumb);
    EXPECT_NEAR(thumb.top, 32, 2); // the value is truncated both ways
    s->MouseMove(At(190, -50));
    EXPECT_EQ(V(s.get()), 0);
    s->MouseUp(At(190, -50));
    EXPECT_EQ(s->GetVerticalPressedPart(), 0);
    // After the release the same move that once reached the maximum has no effect.
    s->MouseMove(At(190, 500));
    EXPECT_EQ(V(s.get()), 0);
}

TEST_F(ScrollerFixture, ClicksInsideGoToTheDocumentAndDeadScrollersIgnoreAll)
{
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    s->ScrollTo(0, 40);
    s->MouseDown(At(12, 12));
    s->MouseUp(At(12, 12));
    ASSERT_EQ(Doc(s.get())->downs.size(), 1u);
    // The visible area starts at 2 and the document is scrolled by 40, so a click at 12 reaches it
    // at 50.
    EXPECT_EQ(Doc(s.get())->downs[0].y, 12 - 2 + 40); // document coordinates

    // From here neither a held arrow nor a click on the content has any effect: the position stays
    // 40 and the document still has its one click.
    s->SetEnabled(false);
    s->MouseEnter(At(190, 90));
    s->MouseDown(At(190, 90));
    Wait(100);
    s->MouseUp(At(190, 90));
    s->MouseDown(At(12, 12));
    EXPECT_EQ(V(s.get()), 40);
    EXPECT_EQ(Doc(s.get())->downs.size(), 1u);
}

TEST_F(ScrollerFixture, KeepsItsFourKeys)
{
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    s->SetState(kViewActive);
    // Pages are 96 high: the third page down would reach 288 and stops at 204, and one page up
    // from there is 108. The key is used even when the position cannot change, as with page up at
    // 0.
    struct Case {
        Uint16 key;
        Int32 expected;
    } cases[] = {
        {kKeyCodePageDown, 96}, {kKeyCodePageDown, 192}, {kKeyCodePageDown, 204}, {kKeyCodePageUp, 108},
        {kKeyCodeHome, 0},      {kKeyCodePageUp, 0},     {kKeyCodeEnd, 204},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Key(s.get(), c.key));
        EXPECT_EQ(V(s.get()), c.expected) << c.key;
    }
    EXPECT_TRUE(Doc(s.get())->keys.empty()); // the document never saw them
    // Keys other than those four go on to the document.
    EXPECT_TRUE(Key(s.get(), kKeyCodeDown));
    EXPECT_EQ(Doc(s.get())->keys, std::vector<Uint16>{kKeyCodeDown});
    // Without a scrolled view there is nobody to pass the key to, so it is reported as unused.
    CScrollerView empty(&owner, {0, 0, 200, 100});
    EXPECT_FALSE(Key(&empty, kKeyCodeDown));
}

TEST_F(ScrollerFixture, StateAndFocusTravelWithTheScrolledView)
{
    std::unique_ptr<CScrollerView> s(Make(100, 300));
    s->SetCanFocus(true);
    EXPECT_EQ(Doc(s.get())->GetState(), kViewInactive);
    // The first call takes the focus and hands the active state to the document. The second finds
    // nothing further to focus inside, so it gives the focus up and returns false.
    EXPECT_TRUE(s->TabFocusNext());
    EXPECT_EQ(s->GetState(), kViewActive);
    EXPECT_EQ(Doc(s.get())->GetState(), kViewActive);
    EXPECT_TRUE(s->IsFocusRingShown());
    EXPECT_FALSE(s->TabFocusNext());
    EXPECT_EQ(Doc(s.get())->GetState(), kViewInactive);
    EXPECT_FALSE(s->IsFocusRingShown());
    // The disabled state is passed down to the document as well.
    s->SetEnabled(false);
    EXPECT_FALSE(Doc(s.get())->IsEnabled());
}

// A document that takes copies, and knows its own drags.
struct DropTarget : Document {
    SDragRecord* own = nullptr;
    int drops = 0;
    using Document::Document;
    // With own still null, a real drag counts as coming from somewhere else.
    bool IsDragSource(const void* drag) override { return drag == own; }
    void DragEnter(const SMouseEvent& e) override
    {
        CView::DragEnter(e);
        UDragAndDrop::SetDragAction(GetDragRecord(e), kDragActionCopy);
    }
    // Counts the drop and accepts it: the count after adding one is not zero, so it converts to
    // true.
    bool Drop(const SMouseEvent&) override { return ++drops; }
};

TEST_F(ScrollerFixture, DropHighlightForOthersDragsOnly)
{
    // Built by hand because Make would attach a plain Document.
    std::unique_ptr<CScrollerView> s(Live(new CScrollerView(&owner, {0, 0, 200, 100}, 0x0A, 0)));
    auto* doc = new DropTarget(s.get(), 100, 300);
    SDragRecord* drag = UDragAndDrop::NewDrag();
    SMouseEvent e = At(50, 50);
    // Events carry the drag record as an integer, so the record must outlive every event that
    // holds it; it is disposed of only after the last leave.
    e.extra = reinterpret_cast<std::uintptr_t>(drag);
    s->DragEnter(e);
    EXPECT_TRUE(doc->GetFlags() & kViewDragInside);
    EXPECT_TRUE(s->IsDropHighlighted());
    Image lit(200, 100);
    s->Draw(*lit.ctx, s->GetBounds(), 32);
    EXPECT_NE(lit.At(2, 50), 0xFFFFFFu); // the highlight inside the frame
    EXPECT_TRUE(s->Drop(e));
    // The highlight is checked after the leave that follows the drop.
    s->DragLeave(e);
    EXPECT_FALSE(s->IsDropHighlighted());
    EXPECT_FALSE(doc->GetFlags() & kViewDragInside);
    // Outside the visible area the document is left.
    s->DragEnter(e);
    // x = 190 lies on the vertical bar, inside the scroller but outside the visible area that ends
    // at 183.
    s->DragMove(At(190, 50));
    EXPECT_FALSE(doc->GetFlags() & kViewDragInside);
    s->DragLeave(e);
    // The document's own drag lights nothing.
    doc->own = drag;
    s->DragEnter(e);
    EXPECT_FALSE(s->IsDropHighlighted());
    s->DragLeave(e);
    UDragAndDrop::DisposeDrag(drag);
    EXPECT_EQ(doc->drops, 1);
}

TEST_F(ScrollerFixture, LongDocumentsSplitTheOriginShift)
{
    // The origin should be 2 - v, but it goes no lower than -14335, and the rest goes into the
    // offset. For 20000 that is -19998, split into -14335 and 5663. At 14337 the limit is met
    // exactly and the offset is still 0.
    struct Case {
        Int32 v;
        SPoint origin, offset;
    } cases[] = {
        {0, {2, 2}, {0, 0}},
        {10000, {2, -9998}, {0, 0}},
        {14337, {2, -14335}, {0, 0}},
        {20000, {2, -14335}, {0, 5663}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScrollerView> s(Make(100, 30000));
        // Marks 10 by 4 pixels at the scrolled position. They must land in columns 2 to 11 and
        // rows 2 to 5 of the image, so (11, 5) is the last black pixel and its neighbours stay
        // white.
        Doc(s.get())->black = {0, c.v, 10, c.v + 4};
        s->ScrollTo(0, c.v);
        Image img(200, 100);
        s->Draw(*img.ctx, s->GetBounds(), 32);
        EXPECT_EQ(Doc(s.get())->drawOrigin, c.origin) << c.v;
        EXPECT_EQ(Doc(s.get())->drawOffset, c.offset) << c.v;
        // The update area is the visible area in document coordinates, 181 wide although the
        // document has only 100.
        EXPECT_EQ(Doc(s.get())->drawUpdate, (SRect{0, c.v, 181, c.v + 96}));
        // The document's first rows land at the visible top, and nothing leaks.
        EXPECT_EQ(img.At(2, 2), 0u) << c.v;
        EXPECT_EQ(img.At(11, 5), 0u) << c.v;
        EXPECT_EQ(img.At(12, 5), 0xFFFFFFu) << c.v;
        EXPECT_EQ(img.At(2, 6), 0xFFFFFFu) << c.v;
        SPoint origin, offset;
        // Drawing must leave the context as it found it, with both parts of the shift back at
        // zero.
        UGraphics::GetOrigin(img.ctx, origin);
        UGraphics::GetOriginOffset(img.ctx, offset);
        EXPECT_EQ(origin, kZeroPoint);
        EXPECT_EQ(offset, kZeroPoint);
    }
}

} // namespace

namespace {

// The frame's corner and the top arrow of a 24 x 40 scroller.
std::string Look(CScrollerView& s, const SRect& part)
{
    // Draws the whole scroller into a fresh image and returns only the asked part as letters, one
    // for each pixel.
    Image img(24, 40);
    s.Draw(*img.ctx, s.GetBounds(), 32);
    return Letters(img, part);
}

TEST_F(ScrollerFixture, BevelFocusRingAndDisabledBar)
{
    std::unique_ptr<CScrollerView> plain(Make(10, 300, 0x0A, {0, 0, 24, 40}));
    // The two outer letters are the sunken frame. The bar begins in column 7, because 24 - 1 - 16
    // = 7.
    EXPECT_EQ(Look(*plain, {0, 0, 24, 4}), Rows({
                                              "SSSSSSSSSSSSSSSSSSSSSSS.",
                                              "SDDDDDDDDDDDDDDDDDDDDDD.",
                                              "SD.....D.............LD.",
                                              "SD.....D.LLLLLLLLLLLLSD.",
                                          }));
    // Able to take the focus and holding it: a pixel more, drawn as the ring.
    std::unique_ptr<CScrollerView> focused(Make(10, 300, 0x0A, {0, 0, 24, 40}));
    focused->SetCanFocus(true);
    focused->SetState(kViewActive);
    // The ring is two pixels wide: it fills the reserved pixel and covers the outer line of the
    // frame. The bar has moved one column left, to 6.
    EXPECT_EQ(Look(*focused, {0, 0, 24, 5}), Rows({
                                                ".CCCCCCCCCCCCCCCCCCCCCC.",
                                                "CCCCCCCCCCCCCCCCCCCCCCCC",
                                                "CCDDDDDDDDDDDDDDDDDDDDCC",
                                                "CCD...D.............LDCC",
                                                "CCD...D.LLLLLLLLLLLLSDCC",
                                            }));
    // The same pixel stays reserved without the focus; the ring is gone.
    focused->SetState(kViewInactive);
    // The outermost row is now background and the frame's outer line shows again, one pixel
    // further in than on the plain scroller.
    EXPECT_EQ(Look(*focused, {0, 0, 24, 3}), Rows({
                                                "........................",
                                                ".SSSSSSSSSSSSSSSSSSSSS..",
                                                ".SDDDDDDDDDDDDDDDDDDDD..",
                                            }));
    // A document that fits: the bar is drawn disabled, its arrows in shadow.
    std::unique_ptr<CScrollerView> fits(Make(10, 20, 0x0A, {0, 0, 24, 40}));
    // The same cut from both scrollers, starting at the bar's left edge: the arrow is D where the
    // bar works and S where it is disabled, and the rest is identical.
    EXPECT_EQ(Look(*plain, {7, 7, 24, 11}), Rows({
                                                "D.LLLLLDDLLLLLSD.",
                                                "D.LLLLDDDDLLLLSD.",
                                                "D.LLLDDDDDDLLLSD.",
                                                "D.LLDDDDDDDDLLSD.",
                                            }));
    EXPECT_EQ(Look(*fits, {7, 7, 24, 11}), Rows({
                                               "D.LLLLLSSLLLLLSD.",
                                               "D.LLLLSSSSLLLLSD.",
                                               "D.LLLSSSSSSLLLSD.",
                                               "D.LLSSSSSSSSLLSD.",
                                           }));
    // So is a scroller in a blocked window.
    plain->SetState(kViewBlocked);
    // The document still has more to scroll, so here the blocked state alone turns the arrow from
    // D to S.
    EXPECT_EQ(Look(*plain, {7, 7, 24, 8}), Rows({"D.LLLLLSSLLLLLSD."}));
}

} // namespace

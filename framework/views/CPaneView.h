// Two panes side by side or one above the other, with a gap between them
// that the user drags to share the space differently. The gap is the bar;
// each pane keeps a minimum size through resizes, drags and set splits.
#pragma once

#include "framework/views/CContainerView.h"

// Where the first pane lies against the second.
enum : Int32 {
    kPaneNone = 0,
    kPaneFirstLeft = 1,
    kPaneFirstRight = 2,
    kPaneFirstAbove = 3,
    kPaneFirstBelow = 4,
};

enum : Int16 {
    kCursorSplitLeftRight = 17,
    kCursorSplitUpDown = 18,
};

class CPaneView : public CContainerView {
public:
    CPaneView(CViewHandler* owner, const SRect& bounds);

    bool SetBounds(const SRect& bounds) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    // A third child fails with 1/3.
    void InstallView(CView* child) override;
    void ViewBoundsChanged(CView* child, const SRect& newBounds) override;

    // For the first or the second child; any other view: nothing.
    void SetPaneLimits(CView* pane, Int32 minWidth, Int32 minHeight);
    // The first pane's share of the whole width (height); 0 does nothing,
    // above 100 counts as 100.
    void SetSplitPercent(Uint8 percent);
    Uint8 GetSplitPercent();

    // In the pane view's owner coordinates, like its bounds.
    const SRect& GetBar() const { return mBar; }
    Int32 GetOrientation() const { return mOrientation; }
    bool IsDragging() const { return mDragging; }

private:
    CView* Pane(Uint32 n) const;
    bool HasBothPanes() const { return Pane(1) && Pane(2); }
    bool Horizontal() const { return mOrientation == kPaneFirstLeft || mOrientation == kPaneFirstRight; }
    void UpdateSplitBar();
    // When there is no room for both, the second pane keeps its minimum.
    void KeepMinimums(SRect& r1, SRect& r2) const;
    // Clamps a move of the split by the panes' sizes, as the minimums allow.
    Int32 ClampShift(Int32 d, const SRect& first, const SRect& second) const;
    // The panes with the split moved by d.
    void ShiftedPanes(Int32 d, const SRect& first, const SRect& second, SRect& r1, SRect& r2) const;
    void PlacePanes(const SRect& r1, const SRect& r2);
    void ShowSplitCursor() const;

    bool mLayingOut = false;
    bool mDragging = false;
    SRect mBar;
    SRect mBarAtStart;
    SRect mFirstAtStart, mSecondAtStart;
    SPoint mDragStart;
    Int32 mOrientation = kPaneNone;
    Int32 mMin1W = 0, mMin1H = 0, mMin2W = 0, mMin2H = 0;
};

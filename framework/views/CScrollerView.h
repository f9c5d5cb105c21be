// One larger view, the scrolled view, seen through a window of the
// scroller's size, with the scroller's own frame and scroll bars. It scrolls
// by arrows, page areas, thumb dragging, Home, End, Page Up and Page Down,
// and reveals rectangles of the scrolled view on request.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/CViewContainer.h"
#include "framework/ui/UGraphics.h"

struct SScrollBarInfo;

// Options.
enum : Uint16 {
    kScrollerHorizontalBar = 0x01,
    kScrollerVerticalBar = 0x02,
    kScrollerBevelFrame = 0x08, // 2 px sunken, can show the focus ring
    kScrollerPlainFrame = 0x10, // 1 px black, only without the bevel
    kScrollerNoFocusRing = 0x20,
    kScrollerNoBackground = 0x40,
};

// Past this many pixels a shift goes into the context's origin offset, so
// system coordinates stay within 16 bits for long documents.
inline constexpr Int32 kScrollerMaxOriginShift = 14335;

class CScrollerView : public CView, public CSingleViewContainer {
public:
    // Vertical bar and bevel frame, no margin.
    CScrollerView(CViewHandler* owner, const SRect& bounds);
    CScrollerView(CViewHandler* owner, const SRect& bounds, Uint16 options, Int16 margin);
    ~CScrollerView() override;

    // CView
    bool SetBounds(const SRect& bounds) override;
    bool SetEnabled(bool enabled) override;
    void SetCanFocus(bool canFocus) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    void CaptureLost() override;
    bool KeyDown(const SKeyEvent& event) override;
    void KeyUp(const SKeyEvent& event) override;
    bool KeyRepeat(const SKeyEvent& event) override;
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;
    void DragLeave(const SMouseEvent& event) override;
    bool Drop(const SMouseEvent& event) override;
    void AfterDraw() override;
    void MovieEvent(const void* event) override;
    void Timer(STimer* timer) override;
    bool SetState(Uint16 state) override;
    bool TabFocusNext() override;
    bool TabFocusPrev() override;

    // The container part
    void InstallView(CView* view) override;
    void RemoveView(CView* view) override;
    void ViewBoundsChanged(CView* view, const SRect& newBounds) override;
    void RefreshView(CView* view, const SRect& rect) override;
    void HandleViewHit(CView* view, const SHitRecord* hit) override;
    void GetViewOrigin(CView* view, Int32& h, Int32& v) override;
    void GetViewVisibleBounds(CView* view, SRect& out) override;
    void RevealViewRect(const SRect& rect, Uint16 options) override;
    void CaptureMouse(CView* view) override;
    void ReleaseMouse(CView* view) override;
    void GetWindowOffset(SPoint& out) override;
    CView* GetMouseCaptureView() override;
    CWindow* GetHostWindow() override;

    virtual void SetOptions(Uint16 options);
    virtual void SetMargin(Int16 margin);
    // A negative position, or one past the end, means the end.
    virtual void ScrollTo(Int32 h, Int32 v);
    virtual void CalcLayout();
    virtual void CalcScrollRange();

    Uint16 GetOptions() const { return mOptions; }
    Int16 GetMargin() const { return mMargin; }
    void SetBackColor(const SColor& color);
    Int32 GetVisibleWidth();
    Int32 GetVisibleHeight();
    void GetScrollPosition(Int32& h, Int32& v);
    void ScrollToTop();
    void ScrollToBottom();
    void ScrollToRight();
    // On the last computed range; true while the view cannot scroll vertically.
    bool IsScrolledToBottom() const;
    // rect in document coordinates; options as URect::Align's, plus 0x200:
    // leave a rect that is already wholly visible alone.
    void RevealRect(const SRect& rect, Uint16 options);

    const SRect& GetContentRect() const { return mContent; }
    const SRect& GetVisibleArea() const { return mVisible; }
    const SRect& GetVerticalBarRect() const { return mVBar; }
    const SRect& GetHorizontalBarRect() const { return mHBar; }
    Int32 GetVerticalMaximum() const { return mVMax; }
    Int32 GetHorizontalMaximum() const { return mHMax; }
    Uint16 GetVerticalPressedPart() const { return mVPressed; }
    Uint16 GetHorizontalPressedPart() const { return mHPressed; }
    bool CanScrollVertically() const { return mScrollFlags & kCanScrollV; }
    bool CanScrollHorizontally() const { return mScrollFlags & kCanScrollH; }
    bool IsFocusRingShown() const { return mScrollFlags & kFocusRing; }
    bool IsDropHighlighted() const { return GetFlags() & kViewSubclassFlag; }

private:
    enum : Uint8 {
        kLayoutValid = 0x01,
        kRangeValid = 0x02,
        kCanScrollH = 0x04,
        kCanScrollV = 0x08,
        kPageRepeated = 0x10,
        kBarsInactive = 0x20,
        kFocusRing = 0x40,
        kViewCaptured = 0x80,
    };

    void EnsureLayout();
    void EnsureScrollRange();
    void UpdateScrollBars();
    void UpdateActiveLook();
    void Invalidate(Uint8 bits) { mScrollFlags &= Uint8(~bits); }
    bool IsLive() const;
    bool ReservesFocusPixel() const;
    SScrollBarInfo VerticalInfo() const;
    SScrollBarInfo HorizontalInfo() const;
    SMouseEvent ToDocument(const SMouseEvent& event) const;
    void PressBar(bool vertical, const SPoint& p);
    void ReleaseBar(bool vertical);
    void StepBar(bool vertical, Uint16 part, Int32 arrowStep);
    void TrackPointer(const SMouseEvent& event);
    void DragOver(const SMouseEvent& event);
    bool ScrollKey(Uint16 keyCode);
    void RefreshBarPart(bool vertical, Uint16 part);
    SRect HighlightRect() const;
    void DrawDocument(SGraphicsContext& context, const SRect& update, Uint32 depth);

    SRect mContent;
    SRect mVisible;
    SRect mHBar;
    SRect mVBar;
    Int32 mH = 0, mV = 0;
    Int32 mHMax = 0, mVMax = 0;
    Uint16 mHPressed = 0, mVPressed = 0;
    Int32 mGrabOffset = 0;
    STimer* mRepeatTimer = nullptr;
    Uint16 mOptions = 0;
    Int16 mMargin = 0;
    Uint8 mScrollFlags = 0;
    SColor mBackColor = kColorWhite;
};

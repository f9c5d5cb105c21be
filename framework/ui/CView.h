// The base of everything drawn inside a framework window. A view owns a
// rectangle in its owner's coordinates, a state that follows its window, a
// few flag bits and two tooltip texts, and reports to its owner only
// through CViewHandler.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/CViewHandler.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/URect.h"
#include "framework/ui/URegion.h"

#include <memory>

struct SGraphicsContext;
struct SMouseEvent;
struct SKeyEvent;
struct STimer;

// View states: those of its window, as the view sees them.
enum : Uint8 {
    kViewHidden = 1,
    kViewBlocked = 2,
    kViewInactive = 3,
    kViewActive = 4,
};

enum : Uint8 {
    kViewPrimaryDown = 0x01,
    kViewSecondaryDown = 0x02,
    kViewMiddleDown = 0x04,
    kViewMouseInside = 0x08,
    kViewDragInside = 0x10,
    kViewSubclassFlag = 0x20,
    kViewVisible = 0x40,
    kViewEnabled = 0x80,
};

enum : Uint8 {
    kViewCanFocus = 0x01,
    kViewChanged = 0x02,
    kViewHasCapture = 0x04,
};

// Sizing bits: which edges keep their distance from the container's far edge.
enum : Uint8 {
    kSizeLeftFollowsRight = 1,
    kSizeTopFollowsBottom = 2,
    kSizeRightFollowsRight = 4,
    kSizeBottomFollowsBottom = 8,
    // only a scrolled view: its height or width follows its full content size
    kSizeHeightFollowsContent = 0x10,
    kSizeWidthFollowsContent = 0x20,
};

class CView {
public:
    CView(CViewHandler* owner, const SRect& bounds);
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void SetHandler(CViewHandler* owner);
    virtual bool SetBounds(const SRect& bounds);
    virtual bool SetVisible(bool visible);
    virtual bool SetEnabled(bool enabled);
    virtual void SetCanFocus(bool canFocus);
    virtual void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth);
    virtual void MouseDown(const SMouseEvent& event);
    virtual void MouseUp(const SMouseEvent& event);
    virtual void MouseEnter(const SMouseEvent& event);
    virtual void MouseMove(const SMouseEvent& event);
    virtual void MouseLeave(const SMouseEvent& event);
    virtual void CaptureLost();
    virtual bool KeyDown(const SKeyEvent& event);
    virtual void KeyUp(const SKeyEvent& event);
    virtual bool KeyRepeat(const SKeyEvent& event);
    // Whether the drag record stands for this view's own drag.
    virtual bool IsDragSource(const void* dragRecord);
    // A drag event is a mouse event with the drag record in its last word.
    virtual void DragEnter(const SMouseEvent& event);
    virtual void DragMove(const SMouseEvent& event);
    virtual void DragLeave(const SMouseEvent& event);
    virtual bool Drop(const SMouseEvent& event);
    // After the window copied its drawing to the screen.
    virtual void AfterDraw();
    // A movie view draws itself into the window: the window neither draws
    // it off screen nor gives it the window's state before drawing.
    virtual bool IsMovieView() const { return false; }
    // A movie view places its movie in window coordinates again; containers
    // call it on their children after a resize. Nothing for other views.
    virtual bool UpdateMovieBounds() { return false; }
    virtual void MovieEvent(const void* event);
    virtual void Timer(STimer* timer);
    virtual void GetFullSize(Int32& width, Int32& height);
    virtual Int32 GetFullHeight();
    virtual Int32 GetFullWidth();
    virtual bool SetState(Uint16 state);
    virtual bool TabFocusNext();
    virtual bool TabFocusPrev();
    virtual void SetOption2(bool changed);
    virtual bool PointIn(const SPoint& p);
    virtual void GetRegion(SRegion region);
    virtual void Refresh(const SRect& rect);

    // Reports a hit to the owner; more than kHitDataMax bytes fail with 1/2.
    void Hit(Uint32 type, Uint32 part, Uint32 value, const void* data = nullptr, Uint32 dataLength = 0);
    void TakeCapture();
    void DropCapture();
    void SizeToFull();
    void SizeToFullHeight();
    void SizeToFullWidth();
    void GetScreenOrigin(Int32& h, Int32& v);
    void RevealRect(const SRect& rect, Uint16 options);
    void GetVisibleRect(SRect& out);
    // Either may be null; an empty text means none.
    void SetTooltipText(CPstr text, CPstr alternate);
    CWindow* GetHostWindow();
    // The procedure a view gives UTimer::StartNew with itself as the object.
    static void TimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

    // Every view gets a serial number never used again, so a record kept
    // across message processing can tell a live view from a new one that
    // took a dead one's address.
    Uint64 GetSerial() const { return mSerial; }
    static bool IsLive(const CView* view, Uint64 serial);

    CViewHandler* GetHandler() const { return mHandler; }
    const SRect& GetBounds() const { return mBounds; }
    Uint32 GetID() const { return mID; }
    void SetID(Uint32 id) { mID = id; }
    Uint32 GetTag() const { return mTag; }
    void SetTag(Uint32 tag) { mTag = tag; }
    Uint8 GetSizing() const { return mSizing; }
    void SetSizing(Uint8 sizing) { mSizing = sizing; }
    Uint8 GetState() const { return mState; }
    Uint8 GetFlags() const { return mFlags; }
    Uint8 GetOptions() const { return mOptions; }
    bool IsVisible() const { return mFlags & kViewVisible; }
    bool IsEnabled() const { return mFlags & kViewEnabled; }
    bool CanFocus() const { return mOptions & kViewCanFocus; }
    // The stored copies (length byte first), or null.
    CPstr GetTooltipText() const { return mTooltip.get(); }
    CPstr GetAlternateTooltipText() const { return mAltTooltip.get(); }

protected:
    void SetFlag(Uint8 flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }
    void SetOptionBit(Uint8 option, bool on) { mOptions = on ? (mOptions | option) : (mOptions & ~option); }

private:
    CViewHandler* mHandler = nullptr;
    SRect mBounds;
    Uint32 mID = 0;
    Uint32 mTag = 0;
    std::unique_ptr<Uint8[]> mTooltip;
    std::unique_ptr<Uint8[]> mAltTooltip;
    Uint8 mSizing = 0;
    Uint8 mState = kViewHidden;
    Uint8 mFlags = kViewEnabled;
    Uint8 mOptions = 0;
    Uint64 mSerial = 0;
};

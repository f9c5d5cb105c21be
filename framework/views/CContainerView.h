// A view that holds child views and makes them behave as one panel: it
// draws them, routes the mouse, keys and drags to them, walks the focus
// with Tab, keeps them in place by their sizing flags when it is resized,
// and hands Return and keypad Enter to its default button and Escape to its
// cancel button. Children's bounds are in its local coordinates, (0, 0)
// being its top-left corner.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/CViewContainer.h"
#include "framework/ui/UWindow.h"

#include <vector>

class CContainerView : public CView, public CMultiViewContainer {
public:
    CContainerView(CViewHandler* owner, const SRect& bounds);
    ~CContainerView() override;

    bool SetBounds(const SRect& bounds) override;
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
    bool SetState(Uint16 state) override;
    bool TabFocusNext() override;
    bool TabFocusPrev() override;

    // CViewHandler
    void InstallView(CView* child) override;
    void RemoveView(CView* child) override;
    void RefreshView(CView* child, const SRect& rect) override;
    void HandleViewHit(CView* child, const SHitRecord* hit) override;
    void GetViewOrigin(CView* child, Int32& h, Int32& v) override;
    void GetViewVisibleBounds(CView* child, SRect& out) override;
    void CaptureMouse(CView* child) override;
    void ReleaseMouse(CView* child) override;
    void GetWindowOffset(SPoint& out) override;
    CView* GetMouseCaptureView() override { return mCapture; }
    CWindow* GetHostWindow() override { return CView::GetHostWindow(); }

    void SetDefaultButton(CView* view) { mDefault = view; }
    void SetCancelButton(CView* view) { mCancel = view; }
    // False, changing nothing, when the view already has the focus here or
    // cannot take it.
    bool SetFocusView(CView* view);
    // The next (previous) child that could take the focus, wrapping; null
    // for none.
    CView* GetNextFocusView();
    CView* GetPrevFocusView();

    CView* GetFocusView() const { return mFocus; }
    CView* GetDefaultButton() const { return mDefault; }
    CView* GetCancelButton() const { return mCancel; }

private:
    struct SPressed {
        Uint16 code;
        CView* child;
    };

    Uint32 Count() const { return GetViews().GetCount(); }
    CView* At(Uint32 index) const { return static_cast<CView*>(GetViews().GetItem(index)); }
    SMouseEvent Local(const SMouseEvent& event) const;
    // Where the children's coordinates start: the container's top left.
    SPoint ChildOrigin() const;
    CView* ChildAt(const SMouseEvent& local, bool useCapture);
    void Hover(CView* target, const SMouseEvent& local, bool move);
    bool TabWalk(bool forward);
    bool OfferKey(CView* child, const SKeyEvent& event);
    // Gives the child the key as the focused child would get it.
    bool PassKey(CView* child, const SKeyEvent& event);
    void SetOwnState(Uint8 state) { CView::SetState(state); }
    static void Remember(std::vector<SPressed>& list, Uint16 code, CView* child);
    static void ForgetFirst(std::vector<SPressed>& list, CView* child);

    CView* mFocus = nullptr;
    CView* mDefault = nullptr;
    CView* mCancel = nullptr;
    CView* mHover = nullptr;
    CView* mDragOver = nullptr;
    CView* mCapture = nullptr;
    std::vector<SPressed> mPressedKeys;
    std::vector<SPressed> mPressedButtons;
};

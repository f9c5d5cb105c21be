// The owner a view reports to: a window, which holds one view, or a
// container, which holds several and is a view itself. The defaults do
// nothing, so an owner overrides only what it provides.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CView;
class CWindow;
struct SHitRecord;

class CViewHandler {
public:
    virtual ~CViewHandler() = default;

    virtual void InstallView(CView*) {}
    virtual void RemoveView(CView*) {}
    virtual void ViewBoundsChanged(CView*, const SRect& /*newBounds*/) {}
    // rect in the owner's coordinates
    virtual void RefreshView(CView*, const SRect&) {}
    virtual void ViewVisibilityChanged(CView*, bool) {}
    virtual void HandleViewHit(CView*, const SHitRecord*) {}
    // The screen position of the owner's coordinate origin.
    virtual void GetViewOrigin(CView*, Int32& h, Int32& v) { h = v = 0; }
    virtual void GetViewVisibleBounds(CView* view, SRect& out);
    // An owner that scrolls brings the rect into sight.
    virtual void RevealViewRect(const SRect&, Uint16 /*options*/) {}
    virtual void CaptureMouse(CView*) {}
    virtual void ReleaseMouse(CView*) {}
    // The offset of the owner's origin inside its window.
    virtual void GetWindowOffset(SPoint& out) { out = kZeroPoint; }
    virtual CView* GetMouseCaptureView() { return nullptr; }
    virtual CWindow* GetHostWindow() { return nullptr; }
};

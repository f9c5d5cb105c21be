// The framework window object as the client core reaches it: a record in
// the global window list with a visibility flag, which is all the client
// core asks of it.
#pragma once

#include "framework/base/UTypes.h"

enum {
    kWindowLayerPopup = 1,
    kWindowLayerModal = 2,
    kWindowLayerFloating = 3,
    kWindowLayerDocument = 4,
};

class CWindow {
public:
    CWindow() { mNextWindow = sFirstWindow; sFirstWindow = this; }
    virtual ~CWindow()
    {
        for (CWindow** p = &sFirstWindow; *p; p = &(*p)->mNextWindow)
            if (*p == this) { *p = mNextWindow; break; }
    }
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // UWindow::SetTitle.
    virtual void SetTitle(CPstr title) {}
    // UWindow::SetVisible: 0 hides, 1 shows and activates, 2 shows without activating.
    virtual void SetVisible(Uint8 mode) { mVisible = mode != 0; }
    virtual bool IsVisible() const { return mVisible; }
    // UWindow::IsCollapsed: minimised.
    virtual bool IsCollapsed() const { return false; }
    virtual void Restore() {}
    virtual void BringToFront(bool activate) {}
    virtual Uint16 GetLayer() const { return kWindowLayerDocument; }
    // UWindow::GetState: 0 disposed .. 4 foreground.
    virtual Uint16 GetState() const { return mVisible ? 3 : 1; }
    // CWindow::SetAutoBounds.
    virtual void SetAutoBounds(Uint16 placement, Uint16 option) {}
    // UWindow::SetIcon: the 'ICON' resource shown in the title bar.
    virtual void SetIcon(Int16 iconID) {}

    // The global window list, newest first (CWindow::IsValid walks it).
    static bool IsValid(const CWindow* window)
    {
        for (CWindow* w = sFirstWindow; w; w = w->mNextWindow)
            if (w == window) return true;
        return false;
    }
    static CWindow* GetFirstWindow() { return sFirstWindow; }
    CWindow* GetNextWindow() const { return mNextWindow; }

private:
    inline static CWindow* sFirstWindow = nullptr;
    CWindow* mNextWindow = nullptr;
    bool mVisible = false;
};

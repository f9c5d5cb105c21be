// What the framework's buttons share: the focused and dimmed looks, the
// pressed look while the mouse is held over them, and the key press
// (Return, keypad Enter, or one handed over by the container) that shows
// the button pressed for 150 ms and reports then. Each button keeps its
// own look byte; it says where each part of the look lives in it.
#pragma once

#include "framework/ui/CView.h"

class CPressableView : public CView {
public:
    struct SLookBits {
        Uint8 focused;
        Uint8 pressed;
        Uint8 flashing; // 0: a key press reports at once, without a flash
        Uint8 alt;
        Uint8 dimmed;
        bool clickStopsFlash; // a mouse press ends a flash under way
        bool altClick;        // a click with Alt reports the alt action
    };

    CPressableView(CViewHandler* owner, const SRect& bounds, const SLookBits& bits);
    ~CPressableView() override;

    bool SetEnabled(bool enabled) override;
    bool SetState(Uint16 state) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;

    virtual void Flash();
    // A key press given to the button by its container (the default
    // button's Return, the cancel button's Escape): reports like a focused
    // button's Return. False when the button is not live.
    bool PressByKey(const SKeyEvent& event);

    Uint8 GetLook() const { return mLook; }

protected:
    void SetLook(Uint8 flag, bool on) { mLook = on ? (mLook | flag) : (mLook & ~flag); }

private:
    bool IsLive() const;
    void UpdateLook();

    const SLookBits mBits;
    STimer* mFlashTimer = nullptr;
    Uint8 mLook = 0;
};

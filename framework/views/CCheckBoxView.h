// The check box, and with style 1 the radio button: a mark box with its
// title on the right. A change the user makes is hit 3 and sets the changed
// flag. Radio buttons are grouped by a ring of next-in-group links that the
// owner sets; marking one clears the rest of its ring.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"
#include "framework/ui/UFont.h"

struct SCheckBoxInfo;

enum : Uint8 {
    kCheckBoxStyle = 0,
    kRadioButtonStyle = 1,
};

enum : Uint8 {
    kMarkClear = 0,
    kMarkOn = 1,
    kMarkMixed = 2,
};

class CCheckBoxView : public CView {
public:
    CCheckBoxView(CViewHandler* owner, const SRect& bounds);
    // Leaves its ring, so no box keeps a link to it.
    ~CCheckBoxView() override;

    bool SetEnabled(bool enabled) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    bool SetState(Uint16 state) override;

    virtual void SetTitle(const void* bytes, Uint32 length);
    virtual void SetFont(SFontDesc* font);
    virtual void SetStyle(Uint8 style);
    virtual void SetMark(Uint8 mark);
    virtual void RefreshMark();

    void SetNextInGroup(CCheckBoxView* next) { mNext = next; }
    CCheckBoxView* GetNextInGroup() const { return mNext; }
    Uint8 GetStyle() const { return mStyle; }
    Uint8 GetMark() const { return mMark; }
    bool IsPressed() const { return mLook & kPressed; }
    bool IsFocusedLook() const { return mLook & kFocused; }
    bool IsDimmed() const { return mLook & kDimmed; }

protected:
    enum : Uint8 { kToggles = 0x01, kFocused = 0x02, kPressed = 0x04, kDimmed = 0x08 };
    // A subclass that handles clicks itself stops the toggle.
    void SetToggles(bool toggles) { mLook = toggles ? Uint8(mLook | kToggles) : Uint8(mLook & ~kToggles); }
    bool IsLive() const;
    // A release that ended a press (pointer condition) or Space.
    void ApplyChange(bool byPointer);

private:
    void UpdateLook();
    void DrawLook(SGraphicsContext& context, const SCheckBoxInfo& info);
    void SetLookBit(Uint8 bit, bool on) { mLook = on ? Uint8(mLook | bit) : Uint8(mLook & ~bit); }

    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
    CCheckBoxView* mNext = nullptr;
    Uint8 mStyle = kCheckBoxStyle;
    Uint8 mMark = kMarkClear;
    Uint8 mLook = kToggles;
};

// A button showing an 'ICON' item with an optional title, as the toolbars
// use it. A click reports when released over it; Return or keypad Enter
// while it has the focus shows it pressed for 150 ms and reports then.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/URez.h"
#include "framework/ui/CView.h"
#include "framework/ui/UFont.h"

class CIconButtonView : public CView {
public:
    enum : Uint8 { kFocused = 0x01, kPressed = 0x02, kFlashing = 0x04, kAlt = 0x08, kDimmed = 0x10 };

    CIconButtonView(CViewHandler* owner, const SRect& bounds);
    // value becomes the tag; title a length-prefixed string or null; the font passes to the view.
    CIconButtonView(CViewHandler* owner, const SRect& bounds, Uint32 value, CPstr title, Int32 iconID,
                    Uint16 layout, SFontDesc* font);
    ~CIconButtonView() override;

    bool SetEnabled(bool enabled) override;
    bool SetState(Uint16 state) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;

    virtual void SetTitle(const void* bytes, Uint32 length);
    virtual void SetFont(SFontDesc* font);
    virtual void SetLayoutOptions(Uint16 options);
    virtual void Flash();
    // A key given by the container (the cancel button's Escape).
    bool PressByKey(const SKeyEvent& event);
    void SetIconID(Int32 id);

    Uint8 GetLook() const { return mLook; }
    SHandle GetIconData() const { return mIcon.data; }

private:
    bool IsLive() const;
    void UpdateLook();

    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
    SRezItemRef mIcon;
    STimer* mFlashTimer = nullptr;
    Uint16 mLayout = 2;
    Uint8 mLook = 0;
};

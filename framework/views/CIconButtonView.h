// A button showing an 'ICON' item with an optional title, as the toolbars
// use it. A click reports when released over it; Return or keypad Enter
// while it has the focus shows it pressed for 150 ms and reports then.
#pragma once

#include "framework/base/URez.h"
#include "framework/views/CTitledButtonView.h"

class CIconButtonView : public CTitledButtonView {
public:
    enum : Uint8 { kFocused = 0x01, kPressed = 0x02, kFlashing = 0x04, kAlt = 0x08, kDimmed = 0x10 };

    CIconButtonView(CViewHandler* owner, const SRect& bounds);
    // value becomes the tag; title a length-prefixed string or null; the font passes to the view.
    CIconButtonView(CViewHandler* owner, const SRect& bounds, Uint32 value, CPstr title, Int32 iconID,
                    Uint16 layout, SFontDesc* font);
    ~CIconButtonView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    virtual void SetLayoutOptions(Uint16 options);
    void SetIconID(Int32 id);

    SHandle GetIconData() const { return mIcon.data; }

private:
    SRezItemRef mIcon;
    Uint16 mLayout = 2;
};

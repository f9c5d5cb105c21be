// What the push button and the icon button add alike to CPressableView: a
// title and a font, and the title held locked while the button draws.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CPressableView.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"

class CTitledButtonView : public CPressableView {
public:
    ~CTitledButtonView() override;

    virtual void SetTitle(const void* bytes, Uint32 length);
    // Takes the font over.
    virtual void SetFont(SFontDesc* font);

protected:
    // title a length-prefixed string or null; the font passes to the view.
    CTitledButtonView(CViewHandler* owner, const SRect& bounds, const SLookBits& bits, CPstr title = nullptr,
                      SFontDesc* font = nullptr);

    // Sets the font in the context, points the info at the title and calls
    // draw while the title stays locked.
    template <typename Info, typename Draw>
    void DrawTitled(SGraphicsContext& context, Info& info, Draw draw)
    {
        UGraphics::SetFontDesc(&context, mFont);
        if (!mTitle) {
            draw();
            return;
        }
        StHandleLocker title(mTitle);
        info.title = title.Data();
        info.titleLength = UMemory::GetHandleSize(mTitle);
        draw();
    }

private:
    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
};

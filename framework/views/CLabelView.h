// Static text, wrapped at word breaks inside the bounds, in the label's own
// font and alignment (the font's attribute: 2 right, 3 centred, else left).
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"
#include "framework/ui/UFont.h"

class CLabelView : public CView {
public:
    CLabelView(CViewHandler* owner, const SRect& bounds);
    // text: a length-prefixed string or null; the font passes to the label.
    CLabelView(CViewHandler* owner, const SRect& bounds, CPstr text, SFontDesc* font);
    ~CLabelView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    virtual void SetText(const void* bytes, Uint32 length);
    void AppendText(const void* bytes, Uint32 length);
    void SetFont(SFontDesc* font);
    void SetFontByValues(const SFontFace& face, Int32 size, Int32 style);

    SHandle GetText() const { return mText; }

private:
    SHandle mText = nullptr;
    SFontDesc* mFont = nullptr;
};

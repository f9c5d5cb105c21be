// The view of the tip window: one line of text in the tip font, centred.
#pragma once

#include "framework/ui/CView.h"

struct SFontDesc;

class TTCToolTipView : public CView {
public:
    TTCToolTipView(CViewHandler* owner, const SRect& bounds);
    ~TTCToolTipView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    // Copies the length-prefixed text (at most 255 characters).
    void SetText(CPstr text);
    CPstr GetText() const { return mText; }
    const SFontDesc* GetFont() const { return mFont; }

private:
    SFontDesc* mFont = nullptr;
    Uint8 mText[256] = {};
};

// A frame around a group of views: a group box with an optional title
// (style 0 and unknown styles), a sunken (1), raised (2, 4) or etched (3) box.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"
#include "framework/ui/UFont.h"

class CBoxView : public CView {
public:
    CBoxView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}
    // title: a length-prefixed string or null; the font passes to the box.
    CBoxView(CViewHandler* owner, const SRect& bounds, Uint16 style, CPstr title, SFontDesc* font);
    ~CBoxView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    virtual void SetTitle(const void* bytes, Uint32 length);
    virtual void SetFont(SFontDesc* font);
    virtual void SetStyle(Uint16 style);

    Uint16 GetStyle() const { return mStyle; }

private:
    SHandle mTitle = nullptr;
    SFontDesc* mFont = nullptr;
    Uint16 mStyle = 0;
};

#include "framework/views/CLabelView.h"

#include "framework/ui/UGraphics.h"

CLabelView::CLabelView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

CLabelView::CLabelView(CViewHandler* owner, const SRect& bounds, CPstr text, SFontDesc* font)
    : CView(owner, bounds), mFont(font)
{
    if (text)
        mText = UMemory::NewHandleCopy(text + 1, text[0]);
}

CLabelView::~CLabelView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mText);
}

void CLabelView::SetText(const void* bytes, Uint32 length)
{
    if (!mText)
        mText = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mText, bytes, Int32(length));
    Refresh(GetBounds());
}

void CLabelView::AppendText(const void* bytes, Uint32 length)
{
    if (length == 0)
        return;
    if (!mText)
        mText = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::AppendToHandle(mText, bytes, length);
    Refresh(GetBounds());
}

void CLabelView::SetFont(SFontDesc* font)
{
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CLabelView::SetFontByValues(const SFontFace& face, Int32 size, Int32 style)
{
    SFontDesc* font = UFont::New(face, size, style);
    UFont::Dispose(mFont);
    mFont = font;
    Refresh(GetBounds());
}

void CLabelView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    if (!mText)
        return;
    const Uint32 length = UMemory::GetHandleSize(mText);
    if (length == 0)
        return;
    UGraphics::SetFontDesc(&context, mFont);
    const Int32 attribute = UFont::GetAttribute(mFont ? mFont : UFont::GetDefault());
    const Uint8* text = UMemory::Lock(mText);
    try {
        UGraphics::DrawTextBox(&context, GetBounds(), nullptr, text, length, 0, Uint32(attribute));
    } catch (...) {
        UMemory::Unlock(mText);
        throw;
    }
    UMemory::Unlock(mText);
}

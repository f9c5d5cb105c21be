/*
 * Draws one picker cell and keeps the choice exclusive within its ring. The setters store a
 * changed value and ask for a redraw, and leave everything alone when the value is the same.
 * Drawing loads the icon on demand and keeps the reference until the id changes or the cell is
 * destroyed. A click clears the rest of the ring before the cell marks itself.
 */
#include "client/views/CMyIconPickView.h"

#include "framework/ui/UGraphics.h"

CMyIconPickView::CMyIconPickView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

CMyIconPickView::~CMyIconPickView() { UIcon::Release(mIcon); }

void CMyIconPickView::SetIconID(Int16 id)
{
    if (id == mIconID)
        return;
    UIcon::Release(mIcon);
    // Null makes the next Draw load the new id, and keeps the destructor from releasing the old
    // icon twice.
    mIcon = nullptr;
    mIconID = id;
    Refresh(GetBounds());
}

void CMyIconPickView::SetSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    Refresh(GetBounds());
}

void CMyIconPickView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    const SRect& b = GetBounds();
    if (mSelected) {
        auto line = [&](Int32 x0, Int32 y0, Int32 x1, Int32 y1) { UGraphics::DrawLine(&context, {x0, y0, x1, y1}, 0); };
        UGraphics::SetPenSize(&context, 2);
        UGraphics::SetColor(&context, {0xDDDD, 0xDDDD, 0xDDDD});
        UGraphics::FrameRect(&context, {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1});
        UGraphics::SetPenSize(&context, 1);
        UGraphics::SetColor(&context, {0xFFFF, 0xFFFF, 0xFFFF});
        line(b.left, b.top, b.right - 1, b.top);
        line(b.left, b.top, b.left, b.bottom - 1);
        line(b.left + 4, b.bottom - 4, b.right - 4, b.bottom - 4);
        line(b.right - 4, b.top + 4, b.right - 4, b.bottom - 4);
        UGraphics::SetColor(&context, {0x8888, 0x8888, 0x8888});
        line(b.left + 3, b.top + 3, b.right - 4, b.top + 3);
        line(b.left + 3, b.top + 3, b.left + 3, b.bottom - 4);
        line(b.left + 1, b.bottom - 1, b.right - 1, b.bottom - 1);
        line(b.right - 1, b.top + 1, b.right - 1, b.bottom - 1);
    }
    if (!mIcon)
        mIcon = UIcon::Load(mIconID);
    // If the load gives null, the cell shows no icon and the next draw tries again.
    if (mIcon)
        UGraphics::DrawIcon(mIcon, &context, b, kAlignCenterH | kAlignCenterV, 0);
}

void CMyIconPickView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (mSelected)
        return;
    // A null link ends the walk too, so a cell without a ring works.
    for (CMyIconPickView* cell = mNext; cell && cell != this; cell = cell->mNext)
        cell->SetSelected(false);
    SetSelected(true);
}

// The tabbed view's look, painted in fixed greys: tabs with cut top corners
// over a page in a 3-pixel bevelled frame. The current tab has the page's own
// fill and no line between it and the page.
#include "framework/views/CTabbedView.h"

namespace {

const SColor& Grey(int n) { return kColorGrayRamp[n]; }

constexpr int kPageGrey = 0xD;

void Line(SGraphicsContext& c, Int32 x1, Int32 y1, Int32 x2, Int32 y2) { UGraphics::DrawLine(&c, {x1, y1, x2, y2}, 1); }

void Fill(SGraphicsContext& c, const SColor& color, const SRect& r)
{
    UGraphics::SetColor(&c, color);
    UGraphics::FillRect(&c, r);
}

// Saves clip and origin and puts them back however the drawing ends.
class StPageDraw {
public:
    explicit StPageDraw(SGraphicsContext& context) : mContext(context), mClip(URegion::New())
    {
        UGraphics::GetClip(&mContext, mClip);
        UGraphics::GetOrigin(&mContext, mOrigin);
    }
    ~StPageDraw()
    {
        UGraphics::SetOrigin(&mContext, mOrigin);
        UGraphics::SetClip(&mContext, mClip);
        URegion::Dispose(mClip);
    }
    StPageDraw(const StPageDraw&) = delete;
    StPageDraw& operator=(const StPageDraw&) = delete;

private:
    SGraphicsContext& mContext;
    SRegion mClip;
    SPoint mOrigin;
};

} // namespace

void CTabbedView::DrawTab(SGraphicsContext& c, const SRect& rect, const void* title, Uint32 length,
                          const SColor& outline, const SColor& fill, const SColor& light, const SColor& shadow,
                          const SColor& titleColor)
{
    const Int32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    Fill(c, fill, {l + 3, t + 3, r - 3, b});
    UGraphics::SetColor(&c, outline);
    Line(c, l, t + 3, l, b - 1);
    Line(c, r - 1, t + 3, r - 1, b - 1);
    Line(c, l + 3, t, r - 4, t);
    Line(c, l, t + 3, l + 3, t);
    Line(c, r - 1, t + 3, r - 4, t);
    UGraphics::SetColor(&c, light);
    Line(c, l + 1, t + 3, l + 1, b - 1);
    Line(c, l + 2, t + 2, l + 2, b - 1);
    Line(c, l + 3, t + 1, r - 6, t + 1);
    Line(c, l + 3, t + 2, r - 6, t + 2);
    UGraphics::SetPixel(&c, {l + 3, t + 3}, light);
    UGraphics::SetColor(&c, shadow);
    Line(c, r - 2, t + 3, r - 2, b - 1);
    Line(c, r - 3, t + 2, r - 3, b - 1);
    for (const SPoint p : {SPoint{r - 4, t + 1}, SPoint{r - 5, t + 1}, SPoint{r - 4, t + 2}, SPoint{r - 5, t + 2},
                           SPoint{r - 4, t + 3}})
        UGraphics::SetPixel(&c, p, shadow);
    if (title && length) {
        UGraphics::SetColor(&c, titleColor);
        UGraphics::DrawTextLine(&c, rect, title, length, 0, kAlignCenterH | kAlignCenterV);
    }
}

void CTabbedView::DrawEnabledTab(SGraphicsContext& c, const SRect& rect, const void* title, Uint32 length, bool front)
{
    if (front)
        DrawTab(c, rect, title, length, kColorBlack, Grey(0xD), kColorWhite, Grey(0xA), kColorBlack);
    else
        DrawTab(c, rect, title, length, Grey(0x3), Grey(0xC), Grey(0xE), Grey(0x9), kColorBlack);
}

void CTabbedView::DrawDisabledTab(SGraphicsContext& c, const SRect& rect, const void* title, Uint32 length,
                                  bool front)
{
    DrawTab(c, rect, title, length, Grey(0x7), Grey(0xD), front ? kColorWhite : Grey(0xE), Grey(0xB), Grey(0x7));
}

// The top edge of the page, broken under the current tab when there is one.
void CTabbedView::DrawPageEdge(SGraphicsContext& c, const SRect* current)
{
    const SRect& b = GetBounds();
    const Int32 L = b.left, R = b.right, P = b.top + kTabHeight;
    const SColor& outline = mDimmed ? Grey(0x7) : kColorBlack;
    const SColor& shadow = mDimmed ? Grey(0xB) : Grey(0xA);
    if (!current) {
        UGraphics::SetColor(&c, outline);
        Line(c, L, P, R - 1, P);
        UGraphics::SetColor(&c, kColorWhite);
        Line(c, L + 1, P + 1, R - 3, P + 1);
        Line(c, L + 1, P + 2, R - 4, P + 2);
        return;
    }
    const Int32 cl = current->left, cr = current->right;
    UGraphics::SetColor(&c, outline);
    Line(c, L, P, cl, P);
    Line(c, cr - 1, P, R - 1, P);
    UGraphics::SetColor(&c, kColorWhite);
    Line(c, L + 1, P + 1, cl + 2, P + 1);
    Line(c, L + 1, P + 2, cl + 2, P + 2);
    Line(c, cr - 3, P + 1, R - 3, P + 1);
    Line(c, cr - 3, P + 2, R - 4, P + 2);
    Fill(c, Grey(kPageGrey), {cl + 3, P, cr - 3, P + 3}); // joins the tab to the page
    UGraphics::SetPixel(&c, {cl + 1, P}, kColorWhite);
    UGraphics::SetPixel(&c, {cl + 2, P}, kColorWhite);
    UGraphics::SetPixel(&c, {cr - 2, P}, shadow);
    UGraphics::SetPixel(&c, {cr - 3, P}, shadow);
}

void CTabbedView::DrawPage(SGraphicsContext& c, const SRect& update, Uint32 depth)
{
    CView* page = CurrentView();
    if (!page)
        return;
    const SRect content = GetContentRect();
    const SPoint o = ContentOrigin();
    SRect r = update;
    URect::Pin(r, content);
    URect::Offset(r, -o.x, -o.y);
    if (!URect::Intersects(page->GetBounds(), r))
        return;
    StPageDraw saved(c);
    SPoint offset;
    UGraphics::GetOriginOffset(&c, offset);
    // Clip and origin are logical: without the origin offset.
    UGraphics::ClipRect(&c, {content.left - offset.x, content.top - offset.y, content.right - offset.x,
                             content.bottom - offset.y});
    UGraphics::OffsetClip(&c, -o.x, -o.y);
    UGraphics::OffsetOrigin(&c, o.x, o.y);
    page->Draw(c, r, depth);
}

void CTabbedView::Draw(SGraphicsContext& c, const SRect& update, Uint32 depth)
{
    const SRect& b = GetBounds();
    const Int32 L = b.left, R = b.right, B = b.bottom, P = b.top + kTabHeight;
    const SColor& outline = mDimmed ? Grey(0x7) : kColorBlack;
    const SColor& shadow = mDimmed ? Grey(0xB) : Grey(0xA);
    UGraphics::SetPenSize(&c, 1);
    Fill(c, Grey(kPageGrey), GetContentRect());
    UGraphics::SetColor(&c, outline);
    Line(c, L, P, L, B - 1);
    Line(c, R - 1, P, R - 1, B - 1);
    Line(c, L, B - 1, R - 1, B - 1);
    UGraphics::SetColor(&c, kColorWhite);
    Line(c, L + 1, P + 1, L + 1, B - 2);
    Line(c, L + 2, P + 1, L + 2, B - 3);
    UGraphics::SetColor(&c, shadow);
    Line(c, R - 2, P + 1, R - 2, B - 2);
    Line(c, R - 3, P + 1, R - 3, B - 2);
    Line(c, L + 1, B - 2, R - 2, B - 2);
    Line(c, L + 2, B - 3, R - 2, B - 3);
    if (mTabs.empty()) {
        DrawPageEdge(c, nullptr);
        return;
    }

    UGraphics::SetFontDesc(&c, mFont);
    Int32 x = L;
    SRect current;
    for (size_t i = 0; i < mTabs.size(); ++i) {
        const STab& tab = mTabs[i];
        const SRect r{x, b.top, x + tab.width, P};
        x += tab.width - 1;
        const Uint16 n = Uint16(i + 1);
        if (n == mCurrent) {
            current = r;
            continue;
        }
        if (!URect::Intersects(r, update))
            continue;
        if (mDimmed)
            DrawDisabledTab(c, r, tab.title.data(), Uint32(tab.title.size()), false);
        else
            DrawEnabledTab(c, r, tab.title.data(), Uint32(tab.title.size()), n == mPressed);
    }
    if (!mCurrent) {
        DrawPageEdge(c, nullptr);
        return;
    }
    if (URect::Intersects(current, update)) {
        const STab& tab = mTabs[mCurrent - 1];
        if (!tab.title.empty())
            UGraphics::SetFontStyle(&c, 1);
        if (mDimmed)
            DrawDisabledTab(c, current, tab.title.data(), Uint32(tab.title.size()), true);
        else
            DrawEnabledTab(c, current, tab.title.data(), Uint32(tab.title.size()), true);
    }
    DrawPageEdge(c, &current);
    DrawPage(c, update, depth);
}

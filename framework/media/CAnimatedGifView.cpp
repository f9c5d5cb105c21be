/*
 * Connects a GIF decoder to a CGifAnimation inside an image view. UpdateSize and FinishDecoding
 * pass finished frames from the decoder to the animation, whose callback refreshes the view's
 * bounds. Draw shows the composed screen, or the rows of the arriving frame while nothing is
 * composed. The base view is given no decoder, so its own picture stays empty.
 */
#include "framework/media/CAnimatedGifView.h"

#include "framework/ui/UWindow.h"

CAnimatedGifView::CAnimatedGifView(CViewHandler* owner, const SRect& bounds, CDecompressGif* decoder)
    : CImageView(owner, bounds), mDecoder(decoder), mAnimation([this] { Refresh(GetBounds()); })
{
    mAnimation.SetVisible(IsVisible());
}

bool CAnimatedGifView::UpdateSize(Int32 width, Int32 height)
{
    // Follow comes first because it sets the logical screen's size, which is read below when no
    // explicit size is given.
    if (mDecoder)
        mAnimation.Follow(*mDecoder);
    if (width == 0 || height == 0) {
        width = Int32(mAnimation.GetWidth());
        height = Int32(mAnimation.GetHeight());
        if (width == 0 || height == 0)
            return false;
    }
    return CImageView::UpdateSize(width, height);
}

bool CAnimatedGifView::FinishDecoding()
{
    // A last look picks up a frame that finished since the previous UpdateSize; one already taken
    // is ignored.
    if (mDecoder)
        mAnimation.Follow(*mDecoder);
    mDecoder = nullptr;
    mAnimation.FinishDecoding();
    Refresh(GetBounds());
    return true;
}

void CAnimatedGifView::ReleaseDecoder()
{
    if (mDecoder)
        FinishDecoding();
}

bool CAnimatedGifView::SetVisible(bool visible)
{
    const bool changed = CImageView::SetVisible(visible);
    // IsVisible is asked after the base call, so the animation follows the view's resulting state
    // and not the requested one.
    mAnimation.SetVisible(IsVisible());
    return changed;
}

void CAnimatedGifView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    const SRect& b = GetBounds();
    if (!mAnimation.Draw(&context, {b.left, b.top}, update) && mDecoder)
        DrawArrivingFrame(context, update);
}

// Before the first frame is finished, the rows of it decoded so far.
void CAnimatedGifView::DrawArrivingFrame(SGraphicsContext& context, const SRect& update)
{
    Uint32 w, h;
    if (!mDecoder->GetSize(w, h))
        return;
    const SRect& b = GetBounds();
    const SGifDescriptor& d = mDecoder->GetDescriptor();
    // With the view at left 10 and the frame at offset 5, the frame starts at 15; an update from
    // 20 then reads the decoder from column 5.
    const SRect frame{b.left + d.left, b.top + d.top, b.left + d.left + Int32(w), b.top + d.top + Int32(h)};
    const SRect screen{b.left, b.top, b.left + Int32(mAnimation.GetWidth()), b.top + Int32(mAnimation.GetHeight())};
    SRect visible, r;
    if (!URect::Intersect(frame, screen, visible) || !URect::Intersect(visible, update, r))
        return;
    mDecoder->Draw(&context, {r.left, r.top}, {r.left - frame.left, r.top - frame.top}, r.right - r.left,
                   r.bottom - r.top, 0);
}

void CAnimatedGifView::MouseUp(const SMouseEvent& event)
{
    mAnimation.MouseUp(event.button);
    CImageView::MouseUp(event);
}

void CAnimatedGifView::KeyUp(const SKeyEvent& event)
{
    mAnimation.KeyUp(event.keyCode);
    CImageView::KeyUp(event);
}

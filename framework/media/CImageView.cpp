/*
 * Passes sizing, drawing and finishing on to a CImagePicture and turns the results into bounds
 * changes and refreshes of the view.
 */
#include "framework/media/CImageView.h"

CImageView::CImageView(CViewHandler* owner, const SRect& bounds, CDecompressImage* decoder)
    : CLaunchUrlView(owner, bounds), mPicture(decoder)
{
}

void CImageView::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    mPicture.Draw(&context, GetBounds(), update);
}

bool CImageView::UpdateSize(Int32 width, Int32 height)
{
    SRect bounds = GetBounds();
    const bool changed = mPicture.UpdateSize(width, height, bounds);
    // a size known but unchanged still shows the rows that came in
    const bool known = (width != 0 && height != 0) || (mPicture.HasDecoder() && mPicture.GetWidth() != 0);
    // The new bounds are set before the refresh, which then covers the new rectangle.
    if (changed)
        SetBounds(bounds);
    if (changed || known)
        Refresh(GetBounds());
    return changed;
}

bool CImageView::FinishDecoding()
{
    if (!mPicture.FinishDecoding())
        return false;
    Refresh(GetBounds());
    return true;
}

void CImageView::ReleaseDecoder()
{
    // Without a decoder nothing would change on screen, so a repeated call causes no refresh.
    if (!mPicture.HasDecoder())
        return;
    mPicture.ReleaseDecoder();
    Refresh(GetBounds());
}

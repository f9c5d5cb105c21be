#include "framework/media/CPictureView.h"

#include "framework/ui/UIcon.h"

namespace {

enum : Uint16 { kCentreHorizontally = 0x20, kCentreVertically = 0x40 };

} // namespace

CPictureView::CPictureView(CViewHandler* owner, const SRect& bounds, Uint32 id) : CView(owner, bounds)
{
    URez::LoadItem(mPicture, kPictureType, id);
}

CPictureView::~CPictureView()
{
    URez::ReleaseRef(mPicture);
}

void CPictureView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UIcon::Draw(mPicture.data, 0, &context, GetBounds(), kCentreHorizontally | kCentreVertically, 0);
}

/*
 * Loads a picture item by its id, draws it centred, and releases the reference in the destructor,
 * which covers later loads too.
 */
#include "framework/media/CPictureView.h"

#include "framework/ui/UIcon.h"

CPictureView::CPictureView(CViewHandler* owner, const SRect& bounds, Int32 id) : CView(owner, bounds)
{
    URez::LoadItem(item, kPictureType, Uint32(id));
}

CPictureView::~CPictureView() { URez::ReleaseRef(item); }

void CPictureView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UIcon::Draw(item.data, 0, &context, GetBounds(), kAlignCenterH | kAlignCenterV, kIconTransformNone);
}

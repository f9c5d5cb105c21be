// A view that draws one picture list ('PIXM') of the program's data file,
// the member nearest its size, centred in its bounds; without the picture a
// framed cross.
#pragma once

#include "framework/base/URez.h"
#include "framework/ui/CView.h"

class CPictureView : public CView {
public:
    CPictureView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}
    // The picture with that id from the first open data file that has it.
    CPictureView(CViewHandler* owner, const SRect& bounds, Uint32 id);
    ~CPictureView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    // Open to its users: one built without a picture loads one later
    // (URez::LoadItem) and refreshes the view.
    SRezItemRef mPicture;
};

// One 'PIXM' picture of the data file, centred in the view's bounds; the
// crossed placeholder without one. The item is open to its users: one built
// without a picture may load it later with URez::LoadItem and refresh.
#pragma once

#include "framework/base/URez.h"
#include "framework/ui/CView.h"

class CPictureView : public CView {
public:
    CPictureView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}
    // No file holding the id leaves the view without a picture.
    CPictureView(CViewHandler* owner, const SRect& bounds, Int32 id);
    ~CPictureView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    SRezItemRef item;
};

// An 'ICON' item of the data file, drawn centred in the view's bounds.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UIcon.h"

class CIconView : public CView {
public:
    CIconView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}
    ~CIconView() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    // Takes the reference over (null allowed).
    virtual void SetIcon(SIconRef icon);
    // No view icon when no open resource file has the id.
    void SetIconID(Int32 id) { SetIcon(UIcon::Load(id)); }

    SIconRef GetIcon() const { return mIcon; }

private:
    SIconRef mIcon = nullptr;
};

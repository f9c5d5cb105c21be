// One cell of the icon picker: an 'ICON' of the data file, loaded when the
// cell is first drawn, with a sunken frame when it is the chosen one. The
// cells of a picker form a ring, so that a click can clear the others.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UIcon.h"

class CMyIconPickView : public CView {
public:
    CMyIconPickView(CViewHandler* owner, const SRect& bounds);
    ~CMyIconPickView() override;

    void SetIconID(Int16 id);
    Int16 GetIconID() const { return mIconID; }
    bool IsSelected() const { return mSelected; }
    void SetSelected(bool selected);
    void SetNext(CMyIconPickView* next) { mNext = next; }
    CMyIconPickView* GetNext() const { return mNext; }
    bool IsIconLoaded() const { return mIcon != nullptr; }

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    // Makes this cell the ring's only chosen one; no hit.
    void MouseDown(const SMouseEvent& event) override;

private:
    SIconRef mIcon = nullptr;
    Int16 mIconID = 0;
    bool mSelected = false;
    CMyIconPickView* mNext = nullptr;
};

// The tip window: a borderless layer-1 popup whose one view is the tip
// view, with the screen rectangle of the view the tip describes.
#pragma once

#include "framework/ui/CViewContainer.h"
#include "framework/ui/URect.h"

struct SWindowRecord;
class TTCToolTipView;

class TTCToolTipWin : public CSingleViewContainer {
public:
    TTCToolTipWin();
    // Tells the tooltip module the window is gone.
    ~TTCToolTipWin() override;

    // Moves and sizes the window (screen coordinates); the view fills it.
    void SetWindowBounds(const SRect& content);
    SWindowRecord* GetRecord() const { return mRecord; }
    TTCToolTipView* GetTipView() const { return mTipView; }
    SRect anchor;

    void RefreshView(CView* view, const SRect& rect) override;
    void GetViewOrigin(CView* view, Int32& h, Int32& v) override;
    void GetViewVisibleBounds(CView* view, SRect& out) override;

private:
    static void MessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    void Draw();

    SWindowRecord* mRecord = nullptr;
    TTCToolTipView* mTipView = nullptr;
};

/*
 * Runs a one-item pop-up as a nested event loop and hands back the user's answer as a number.
 * Select owns the answer and the done flag on its stack; the item view holds references to both
 * and sets them from its mouse, key and capture handlers. Select pumps events until the flag is
 * set or the program is quitting, so the view must not be used after Select returns.
 */
#include "streaming/movie/CMovieSaveMenu.h"

#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"

#include <atomic>

namespace {

std::atomic<bool> gUp{false};
constexpr Int32 kWidth = 110, kHeight = 20;
// A length-prefixed string: byte 0 holds 10 here, and the text begins at byte 1.
constexpr CPstr kItem = "Save As..."_pstr;

class CItemView final : public CView {
public:
    CItemView(CViewHandler* owner, const SRect& bounds, Int32& choice, bool& done)
        : CView(owner, bounds), mChoice(choice), mDone(done) {}
    void Draw(SGraphicsContext& ctx, const SRect&, Uint32) override
    {
        const SRect& b = GetBounds();
        const SColor white{0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0}, grey{0x8080, 0x8080, 0x8080},
            hot{0x3131, 0x6A6A, 0xC5C5};
        UGraphics::SetColor(&ctx, mHot ? hot : white);
        UGraphics::FillRect(&ctx, b);
        UGraphics::SetColor(&ctx, grey);
        UGraphics::FrameRect(&ctx, b);
        UGraphics::SetColor(&ctx, mHot ? white : black);
        UGraphics::DrawTextLine(&ctx, SRect{b.left + 8, b.top + 2, b.right - 4, b.bottom - 2}, kItem + 1, kItem[0], 0, 0);
    }
    void MouseMove(const SMouseEvent& e) override { Hot(Inside(e)); }
    void MouseDown(const SMouseEvent& e) override
    {
        // A press inside only waits; the release decides.
        if (!Inside(e))
            Finish(0);
    }
    void MouseUp(const SMouseEvent& e) override { Finish(Inside(e) ? 1 : 0); }
    bool KeyDown(const SKeyEvent& e) override
    {
        // Return picks the item; any other key dismisses the menu.
        Finish(e.character == '\r' ? 1 : 0);
        return true;
    }
    void CaptureLost() override { Finish(0); }

private:
    bool Inside(const SMouseEvent& e) const
    {
        const SRect& b = GetBounds();
        return e.x >= b.left && e.x < b.right && e.y >= b.top && e.y < b.bottom;
    }
    void Hot(bool hot)
    {
        if (hot != mHot) {
            mHot = hot;
            Refresh(GetBounds());
        }
    }
    void Finish(Int32 choice)
    {
        // The first answer stands, so losing the capture after a pick cannot turn 1 back into 0.
        if (mDone)
            return;
        mChoice = choice;
        mDone = true;
    }
    Int32& mChoice;
    bool& mDone;
    bool mHot = false;
};

} // namespace

bool CMovieSaveMenu::IsUp()
{
    return gUp;
}

Int32 CMovieSaveMenu::Select(const SPoint& p)
{
    if (gUp)
        return 0;
    gUp = true;
    Int32 choice = 0;
    bool done = false;
    try {
        CWindow window(SRect{p.x, p.y, p.x + kWidth, p.y + kHeight}, kLayerPopup);
        new CItemView(&window, SRect{0, 0, kWidth, kHeight}, choice, done);
        window.SetVisible(1);
        UWindow::SetCapture(window.GetRecord());
        // Quitting ends the loop with choice still 0.
        while (!done && !UApplication::IsQuitting())
            UApplication::ProcessAndWait();
        UWindow::ReleaseCapture(window.GetRecord());
    } catch (...) {
        // Without this reset a failed menu would make each later Select return 0.
        gUp = false;
        throw;
    }
    gUp = false;
    return choice;
}

// The program's colour chooser behind UGraphics::ChooseColor, on the
// off-screen display, answered by clicks and keys injected while it waits.
#include "../support/ManualLoop.h"
#include "../support/ModalSteps.h"
#include "../support/OffscreenScreen.h"
#include "../ui/PixelArt.h"

#include "framework/ui/CWindow.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CColorChooser.h"
#include "framework/views/CTextView.h"
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the chooser without a real display or user. ChooseColor does not return until its dialog is
// answered, so a test hands its steps to the driver first and then makes the call. The steps act
// on the chooser from inside that call, and checks on the result follow it.
struct ColorChooserTest : ::testing::Test {
    ManualLoop loop;
    OffscreenScreen screen;
    // Built from the two members above, so it must stay declared after them: members are
    // initialised in the order of their declaration.
    ModalSteps driver{loop, screen.display};

    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        UApplication::Init();
        CColorChooser::Install();
    }
    void TearDown() override
    {
        // The hook for ChooseColor is shared by the whole program, so it is taken out before the
        // windows are deleted and the loop drained. The font provider goes last, when no window is
        // left that could draw with it.
        UGraphics::SetChooseColorProc(nullptr);
        CWindow::DeleteAll();
        ManualLoop::Drain();
        platform::graphics::SetFontProvider(nullptr);
    }
    static CColorChooser* Chooser(CWindow* w) { return dynamic_cast<CColorChooser*>(w); }
    void Steps(std::vector<std::function<void(CWindow*)>> steps)
    {
        std::vector<ModalSteps::Step> out;
        // Each step is paired with a condition that accepts a window only if it is a
        // CColorChooser; the cast in Chooser gives null for other kinds.
        for (auto& s : steps)
            out.push_back({[](CWindow* w) { return Chooser(w) != nullptr; }, std::move(s)});
        driver.Run(std::move(out));
    }
    static CView* ViewOf(CWindow* w, Uint32 id)
    {
        auto* panel = dynamic_cast<CViewContainer*>(w->GetView());
        CView* v = nullptr;
        // GetNextView moves the position i on and fills in v until the views run out. A window
        // whose view is not a container gives null at once.
        for (Uint32 i = 0; panel && panel->GetNextView(v, i);)
            if (v->GetID() == id)
                return v;
        return nullptr;
    }
    // The centre of a view of the chooser's panel.
    void ClickView(CWindow* w, Uint32 id)
    {
        // A missing view is reported as a failure instead of being clicked through a null pointer.
        if (CView* v = ViewOf(w, id)) {
            const SRect r = v->GetBounds();
            driver.Click(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return;
        }
        ADD_FAILURE() << "no view " << id;
    }
    void Ok(CWindow* w) { driver.Key(w, kKeyCodeReturn, '\r'); }
};

// Red is the low byte and blue the high one, so 0xFFAB12 has red 0x12, green 0xAB and blue 0xFF.
// Times 257 repeats the byte in both halves: 0x12 becomes 0x1212 and 0xFF becomes 0xFFFF. Blue is
// not masked, so the value must fit in 24 bits.
SColor Channels(Uint32 value) { return {Uint16((value & 0xFF) * 257), Uint16(((value >> 8) & 0xFF) * 257), Uint16((value >> 16) * 257)}; }

TEST_F(ColorChooserTest, StartsOnTheGivenColourAndStoresEachChannelTimes257)
{
    // The low bytes 0x34 and 0xCD are lost on the way in, so a colour that was accepted can't be
    // expected back bit for bit.
    SColor color{0x1234, 0xABCD, 0xFF00}; // 0x12, 0xAB, 0xFF as the chooser sees them
    const Uint32 basic = CColorChooser::BasicColor(9);
    Steps({[&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), 0xFFAB12u);
               ClickView(w, CColorChooser::kFirstBasicID + 9);
           },
           [&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), basic);
               Ok(w);
           }});
    ASSERT_TRUE(UGraphics::ChooseColor(color));
    EXPECT_EQ(color, Channels(basic));
}

TEST_F(ColorChooserTest, TheFieldsTypedInAndTheLightnessBarMakeTheColour)
{
    SColor color{};
    Steps({[&](CWindow* w) {
               // These points are fixed places in the window, here and for the drags below; moving
               // the field or the bar in the layout means changing them too.
               driver.Click(w, 386, 159); // into the red field
               driver.Type(w, "255");
           },
           [&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), 0x0000FFu) << "pure red";
               Int32 h, s, l;
               Chooser(w)->GetHSL(h, s, l);
               // Pure red on scales up to 255: hue 0, full saturation and half lightness, 127.5
               // rounded up to 128.
               EXPECT_EQ(h, 0);
               EXPECT_EQ(s, 255);
               EXPECT_EQ(l, 128);
               driver.Drag(w, 404, 80, 404, 10); // the lightness bar to its top
           },
           [&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), 0xFFFFFFu) << "full lightness is white";
               // White has no hue of its own, so getting red back shows that the chooser keeps hue
               // and saturation while the lightness changes.
               driver.Drag(w, 404, 10, 404, 75); // back to the middle
           },
           [&](CWindow* w) { Ok(w); }});
    ASSERT_TRUE(UGraphics::ChooseColor(color));
    // The drag ends near the middle, not exactly on it, hence limits instead of exact values: red
    // must be at least 240 of 255, the others at most 15.
    EXPECT_GT(color.red, 0xF000);
    EXPECT_LT(color.green, 0x1000);
    EXPECT_LT(color.blue, 0x1000);
}

TEST_F(ColorChooserTest, CancelAndASecondChooserAnswerFalseAndKeepTheColour)
{
    const SColor start{0x1111, 0x2222, 0x3333};
    SColor color = start;
    bool inner = true;
    Steps({[&](CWindow* w) {
               // Picks a colour before cancelling, so the test would notice if the choice were
               // stored in spite of Escape.
               ClickView(w, CColorChooser::kFirstBasicID);
               SColor other = start;
               // Called from inside a step, while the outer call is still waiting. It must return
               // false without opening a second dialog, and leave its argument alone.
               inner = UGraphics::ChooseColor(other); // while this one is up
               EXPECT_EQ(other, start);
           },
           [&](CWindow* w) { driver.Key(w, kKeyCodeEscape, 0x1B); }});
    EXPECT_FALSE(UGraphics::ChooseColor(color));
    EXPECT_FALSE(inner);
    EXPECT_EQ(color, start);
    EXPECT_EQ(CWindow::GetFront(kWindowLayerModal), nullptr);

    // No steps are queued for this call, so it has to answer false by itself; an open dialog would
    // find nobody to close it.
    UWindow::Suspend(1); // another program's dialog holds the windows
    EXPECT_FALSE(UGraphics::ChooseColor(color));
    UWindow::Suspend(2);
}

// The button is drawn as one titled with its 20 letters alone: a length byte
// one too many once drew the NUL after them.
TEST_F(ColorChooserTest, TheAddButtonShowsItsTitleAndNothingMore)
{
    Steps({[&](CWindow* w) {
        CView* add = ViewOf(w, CColorChooser::kAddCustomID);
        ASSERT_NE(add, nullptr);
        const SRect r = add->GetBounds();
        const char kTitle[] = "Add to Custom Colors";
        CButtonView plain(nullptr, r);
        // sizeof counts the closing NUL as well, so one is taken off to leave the 20 letters.
        plain.SetTitle(kTitle, sizeof kTitle - 1);
        // The state affects the face, so it is copied; otherwise the two could differ for a reason
        // other than the title.
        plain.SetState(add->GetState());
        // Both buttons draw at their place in the panel, not at 0, 0, so the images reach to
        // r.right and r.bottom and the loops start at r.left and r.top.
        pixelart::Image drawn(r.right, r.bottom), expected(r.right, r.bottom);
        add->Draw(*drawn.ctx, r, 32);
        plain.Draw(*expected.ctx, r, 32);
        Uint32 differ = 0, ink = 0;
        for (Int32 y = r.top; y < r.bottom; ++y)
            for (Int32 x = r.left; x < r.right; ++x) {
                differ += drawn.At(x, y) != expected.At(x, y);
                ink += expected.At(x, y) != 0xFFFFFF;
            }
        // Two blank images would also be equal; some ink in the expected one rules that out.
        EXPECT_GT(ink, 0u);
        EXPECT_EQ(differ, 0u);
        Ok(w);
    }});
    SColor color{};
    UGraphics::ChooseColor(color);
}

TEST_F(ColorChooserTest, CustomColoursAreSharedByEveryChooser)
{
    const Uint32 first = CColorChooser::BasicColor(20), second = CColorChooser::BasicColor(30);
    SColor color{};
    // The first chooser adds two colours, which go into custom places 0 and 1 in that order, and
    // is then cancelled. The second chooser reads them back in reverse, place 1 before place 0, so
    // that a click without effect can't pass for the right colour.
    Steps({[&](CWindow* w) { ClickView(w, CColorChooser::kFirstBasicID + 20); },
           [&](CWindow* w) { ClickView(w, CColorChooser::kAddCustomID); },
           [&](CWindow* w) { ClickView(w, CColorChooser::kFirstBasicID + 30); },
           [&](CWindow* w) { ClickView(w, CColorChooser::kAddCustomID); },
           [&](CWindow* w) { driver.Key(w, kKeyCodeEscape, 0x1B); }});
    EXPECT_FALSE(UGraphics::ChooseColor(color)) << "cancelled, but the custom colours stay";
    Steps({[&](CWindow* w) { ClickView(w, CColorChooser::kFirstCustomID + 1); },
           [&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), second);
               ClickView(w, CColorChooser::kFirstCustomID);
           },
           [&](CWindow* w) {
               EXPECT_EQ(Chooser(w)->GetColor(), first);
               Ok(w);
           }});
    ASSERT_TRUE(UGraphics::ChooseColor(color));
    EXPECT_EQ(color, Channels(first));
}

} // namespace

/*
 * Sends mouse, key and draw calls straight to an icon button and checks the hits it reports and
 * the pixels it produces. The fixture opens the resource file that supplies the icons, and an
 * owner object collects the hits in order. Drawings are compared pixel by pixel with the same icon
 * drawn directly under the expected transform.
 */
#include "PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/ui/CSimpleIconButtonView.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores a copy of each record, so the hits can be examined after the call that reported them has
// returned.
struct HitOwner : CViewHandler {
    std::vector<SHitRecord> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

// Every pixel, colours and all.
std::vector<Uint32> Pixels(const pixelart::Image& img)
{
    std::vector<Uint32> p;
    for (Int32 y = 0; y < img.ctx->height; ++y)
        for (Int32 x = 0; x < img.ctx->width; ++x)
            p.push_back(img.At(x, y));
    return p;
}

struct SimpleIconButton : ::testing::Test {
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        // An inactive button shows no focus rectangle, so the plain icon can be compared until a
        // test changes the state.
        button.SetState(kViewInactive);
        button.SetVisible(true);
    }
    void TearDown() override
    {
        // The button must let go of its icons before the file they came from is closed.
        button.SetIcons(nullptr, nullptr, nullptr);
        URez::Close(file);
    }
    // Takes the handler as a member pointer, so one helper can send any of the mouse events, with
    // the primary button set.
    void Mouse(void (CSimpleIconButtonView::*op)(const SMouseEvent&), Uint16 modifiers = 0)
    {
        SMouseEvent e;
        e.button = kMouseButtonPrimary;
        e.modifiers = modifiers;
        (button.*op)(e);
    }
    std::vector<Uint32> Drawn()
    {
        // A new white image for each call, so one drawing never lies over another.
        pixelart::Image img(24, 24);
        button.Draw(*img.ctx, {}, 32);
        return Pixels(img);
    }
    // Builds the expected picture without the button, using an icon reference of its own that it
    // releases again.
    static std::vector<Uint32> Icon(Int32 id, Uint16 transform)
    {
        pixelart::Image img(24, 24);
        SIconRef icon = UIcon::Load(id);
        UGraphics::DrawIcon(icon, img.ctx, {0, 0, 24, 24}, kAlignCenterH | kAlignCenterV, transform);
        UIcon::Release(icon);
        return Pixels(img);
    }

    SRezFile* file = nullptr;
    // Declared before the button, which keeps its address: members are destroyed in reverse order,
    // so the owner outlives the button.
    HitOwner owner;
    CSimpleIconButtonView button{&owner, {0, 0, 24, 24}};
};

TEST_F(SimpleIconButton, ClickInsideReportsAndOutsideDoesNot)
{
    using V = CSimpleIconButtonView;
    // Releasing the mouse outside cancels the click. In the second round the pointer comes back
    // while the button is held, which restores the pressed look, and the release then counts.
    Mouse(&V::MouseEnter);
    Mouse(&V::MouseDown);
    Mouse(&V::MouseLeave);
    Mouse(&V::MouseUp);
    EXPECT_TRUE(owner.hits.empty());
    Mouse(&V::MouseEnter);
    Mouse(&V::MouseDown);
    Mouse(&V::MouseLeave);
    Mouse(&V::MouseEnter);
    EXPECT_TRUE(button.GetLook() & V::kPressed);
    Mouse(&V::MouseUp, kModifierAlt);
    // Stops the test here when nothing was reported, since reading hits[0] would then run past an
    // empty vector.
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitAltAction);
    EXPECT_EQ(owner.hits[0].part, kMouseButtonPrimary);
}

TEST_F(SimpleIconButton, KeysWhileLive)
{
    struct Case {
        bool enabled;
        Uint16 keyCode, modifiers;
        bool handled;
        Uint32 type;
    } cases[] = {
        {true, 113, 0, true, kHitAction}, {true, 32, 0, true, kHitAction}, {true, 113, kModifierAlt, true, kHitAltAction},
        {true, 144, 0, false, 0},          {false, 113, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Cleared so that each case counts only its own hits.
        owner.hits.clear();
        button.SetEnabled(c.enabled);
        SKeyEvent k;
        k.keyCode = c.keyCode;
        k.modifiers = c.modifiers;
        EXPECT_EQ(button.KeyDown(k), c.handled) << c.keyCode;
        ASSERT_EQ(owner.hits.size(), c.handled ? 1u : 0u) << c.keyCode;
        if (c.handled) {
            EXPECT_EQ(owner.hits[0].type, c.type);
            EXPECT_EQ(owner.hits[0].part, 1u);
        }
    }
}

TEST_F(SimpleIconButton, MissingIconsFallBackToTransforms)
{
    ASSERT_NE(file, nullptr);
    // The second and third icons do not exist, so the pressed and blocked looks have to be made
    // from the first, darkened and lightened.
    button.SetIconIDs(101, 31999, 31999);
    EXPECT_EQ(Drawn(), Icon(101, kIconTransformNone));
    Mouse(&CSimpleIconButtonView::MouseDown);
    EXPECT_EQ(Drawn(), Icon(101, kIconTransformDarken));
    Mouse(&CSimpleIconButtonView::MouseUp);
    button.SetState(kViewBlocked);
    EXPECT_EQ(Drawn(), Icon(101, kIconTransformLighten));
    // Makes sure the transform changes the picture at all; otherwise the comparison before it
    // would prove little.
    EXPECT_NE(Icon(101, kIconTransformLighten), Icon(101, kIconTransformNone));
}

TEST_F(SimpleIconButton, FocusedShowsTheFocusRect)
{
    button.SetIconIDs(101, 0, 0);
    // Taken before the button becomes active, to show at the end that focus changes the drawing.
    const std::vector<Uint32> plain = Drawn();
    button.SetState(kViewActive);
    pixelart::Image expected(24, 24);
    SIconRef icon = UIcon::Load(101);
    UGraphics::DrawIcon(icon, expected.ctx, {0, 0, 24, 24}, kAlignCenterH | kAlignCenterV, 0);
    UIcon::Release(icon);
    // Comes last because the focus rectangle lies over the icon, along the full bounds of the
    // button.
    UAppearance::DrawFocusRect(expected.ctx, {0, 0, 24, 24});
    EXPECT_EQ(Drawn(), Pixels(expected));
    EXPECT_NE(Drawn(), plain);
}

} // namespace

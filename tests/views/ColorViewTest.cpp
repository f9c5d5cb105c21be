#include "../ui/PixelArt.h"

#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CColorView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pixelart::Image;
using pixelart::Letters;
using pixelart::Rows;

struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

// The chooser the tests install: it answers with what they set.
bool gConfirm = false;
int gAsked = 0;
bool TestChooser(Uint32& value, Uint32*)
{
    ++gAsked;
    if (gConfirm)
        value = 0x0000FF; // red
    return gConfirm;
}

struct ColorFixture : ::testing::Test {
    Owner owner;
    std::unique_ptr<CColorView> swatch;

    void SetUp() override
    {
        gAsked = 0;
        UGraphics::SetChooseColorProc(&TestChooser);
        swatch.reset(new CColorView(&owner, {0, 0, 12, 10}));
        swatch->SetVisible(true);
        swatch->SetState(kViewInactive);
    }
    void TearDown() override
    {
        swatch.reset();
        UGraphics::SetChooseColorProc(nullptr);
    }
    void Click()
    {
        SMouseEvent e;
        e.button = kMouseButtonPrimary;
        swatch->MouseEnter(e);
        swatch->MouseDown(e);
        swatch->MouseUp(e);
    }
    bool Key(Uint16 code)
    {
        SKeyEvent k;
        k.keyCode = code;
        return swatch->KeyDown(k);
    }
};

TEST_F(ColorFixture, ChooserConfirmedGivesOneHit)
{
    struct Case {
        bool confirm;
        SColor color;
        size_t hits;
    } cases[] = {{true, {0xFFFF, 0, 0}, 1}, {false, kColorWhite, 0}};
    for (const Case& c : cases) {
        SetUp();
        owner.hits.clear();
        gConfirm = c.confirm;
        Click();
        EXPECT_EQ(gAsked, 1);
        EXPECT_EQ(swatch->GetColor(), c.color);
        ASSERT_EQ(owner.hits.size(), c.hits);
        if (c.hits) {
            EXPECT_EQ(owner.hits[0].type, kHitAction);
            EXPECT_EQ(owner.hits[0].part, 1u);
            EXPECT_EQ(owner.hits[0].value, 0u);
        }
    }
}

TEST_F(ColorFixture, ReturnOpensTheChooser)
{
    gConfirm = false;
    swatch->SetState(kViewActive);
    EXPECT_TRUE(Key(kKeyCodeReturn)); // even when cancelled
    EXPECT_TRUE(Key(kKeyCodeKeypadEnter));
    EXPECT_FALSE(Key(kKeyCodeEscape));
    EXPECT_FALSE(Key(kKeyCodeSpace));
    EXPECT_EQ(gAsked, 2);
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ColorFixture, WithoutAChooserNothingChanges)
{
    UGraphics::SetChooseColorProc(nullptr);
    Click();
    EXPECT_EQ(swatch->GetColor(), kColorWhite);
    EXPECT_TRUE(owner.hits.empty());
}

TEST_F(ColorFixture, ReleasedOutsideOrDeadDoesNothing)
{
    gConfirm = true;
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    swatch->MouseEnter(e);
    swatch->MouseDown(e);
    swatch->MouseLeave(e);
    EXPECT_FALSE(swatch->IsPressed());
    swatch->MouseUp(e);
    swatch->SetEnabled(false);
    Click();
    EXPECT_FALSE(Key(kKeyCodeReturn));
    swatch->SetEnabled(true);
    swatch->SetState(kViewBlocked);
    Click();
    EXPECT_EQ(gAsked, 0);
}

TEST_F(ColorFixture, LookOfTheSwatch)
{
    swatch->SetColor({0, 0, 0x8080});
    Image plain(12, 10);
    swatch->Draw(*plain.ctx, swatch->GetBounds(), 32);
    swatch->SetState(kViewActive); // focused: the black line inside the bevel
    Image focused(12, 10);
    swatch->Draw(*focused.ctx, swatch->GetBounds(), 32);
    // Sunken bevel, a white ring 2 wide, the colour inside.
    EXPECT_EQ(Letters(plain, {0, 0, 12, 10}),
              Rows({
                  "SSSSSSSSSSS.",
                  "SDDDDDDDDDD.",
                  "SD........D.",
                  "SD........D.",
                  "SD..CCCC..D.",
                  "SD..CCCC..D.",
                  "SD........D.",
                  "SD........D.",
                  "SDDDDDDDDDD.",
                  "............",
              }));
    EXPECT_EQ(Letters(focused, {0, 0, 12, 10}),
              Rows({
                  "SSSSSSSSSSS.",
                  "SDDDDDDDDDD.",
                  "SD########D.",
                  "SD#......#D.",
                  "SD#.CCCC.#D.",
                  "SD#.CCCC.#D.",
                  "SD#......#D.",
                  "SD########D.",
                  "SDDDDDDDDDD.",
                  "............",
              }));
}

} // namespace

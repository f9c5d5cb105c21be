/*
 * Drives an icon button with mouse and key events and checks the hits its owner receives. The
 * fixture opens a resource file, builds the button and makes it inactive; time passes only when
 * Wait advances the manual loop and then processes messages.
 */
#include "../support/ManualLoop.h"

#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CIconButtonView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HitOwner : CViewHandler {
    std::vector<SHitRecord> hits;
    // Copies the record, so the checks do not depend on the pointer after the call.
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

struct IconButtonFixture : ::testing::Test {
    ManualLoop loop;
    HitOwner owner;
    SRezFile* file = nullptr;
    std::unique_ptr<CIconButtonView> button;

    void SetUp() override
    {
        UApplication::Init();
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        constexpr CPstr title = "News"_pstr;
        button = std::make_unique<CIconButtonView>(&owner, SRect{0, 0, 24, 24}, 77, title, 101, 0, nullptr);
        button->SetState(kViewInactive);
    }
    void TearDown() override
    {
        // The button goes before the resource file its icon comes from is closed.
        button.reset();
        URez::Close(file);
        ManualLoop::Drain();
    }
    void Mouse(void (CIconButtonView::*op)(const SMouseEvent&), Uint16 modifiers = 0)
    {
        SMouseEvent e;
        // The secondary button is used so that a hit's part shows which button was pressed.
        e.button = kMouseButtonSecondary;
        e.modifiers = modifiers;
        (button.get()->*op)(e);
    }
    void Wait(Uint32 ms)
    {
        loop.Advance(ms);
        UApplication::ProcessMessages();
    }
};

TEST_F(IconButtonFixture, BuiltWithTagIconAndTitle)
{
    EXPECT_EQ(button->GetTag(), 77u);
    EXPECT_NE(button->GetIconData(), nullptr);
    // An ID without an icon leaves the button with no icon data, not the earlier one.
    button->SetIconID(31999);
    EXPECT_EQ(button->GetIconData(), nullptr);
}

TEST_F(IconButtonFixture, ClickIsAlwaysTheActionEvenWithAlt)
{
    Mouse(&CIconButtonView::MouseEnter);
    Mouse(&CIconButtonView::MouseDown);
    Mouse(&CIconButtonView::MouseUp, kModifierAlt);
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitAction);
    EXPECT_EQ(owner.hits[0].part, kMouseButtonSecondary);
    EXPECT_EQ(owner.hits[0].tag, 77u);
}

TEST_F(IconButtonFixture, AMousePressDoesNotEndAFlash)
{
    SKeyEvent k;
    k.keyCode = kKeyCodeKeypadEnter;
    EXPECT_TRUE(button->KeyDown(k));
    k.keyCode = kKeyCodeEscape;
    EXPECT_FALSE(button->KeyDown(k));
    Mouse(&CIconButtonView::MouseDown);
    EXPECT_TRUE(button->GetLook() & CIconButtonView::kFlashing);
    Wait(150);
    ASSERT_EQ(owner.hits.size(), 1u);
    // Part 1 marks the hit as the key's; one from the mouse press would carry the secondary
    // button.
    EXPECT_EQ(owner.hits[0].part, 1u);
}

} // namespace

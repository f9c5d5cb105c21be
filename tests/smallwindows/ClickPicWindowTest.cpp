// The About window: a picture in a modal-layer window, with or without a
// caption over it, whose click reaches the application as a hit.
#include "tests/ui/WindowFixture.h"

#include "client/views/CMyClickPicView.h"
#include "client/windows/about/MyClickPicWindow.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"

#include <gtest/gtest.h>

namespace {

// Opens the data file that holds the pictures for each test and closes it afterwards.
struct ClickPicWindowTest : WindowFixture {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        WindowFixture::SetUp();
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
    }
    void TearDown() override
    {
        WindowFixture::TearDown(); // the windows and their pictures go first
        URez::Close(file);
    }
};

TEST_F(ClickPicWindowTest, ThePictureFillsAModalWindowAndAClickIsAHit)
{
    // The bounds are 216 by 333 at 100, 100; the view inside fills that size from 0, 0.
    CWindow* w = NewClickPicWindow({100, 100, 316, 433}, 130, nullptr);
    EXPECT_EQ(w->GetLayer(), kWindowLayerModal);
    EXPECT_FALSE(w->IsVisible()) << "the caller shows it";
    // Without a caption the picture itself is the window's view; with one, a container holds both.
    auto* picture = dynamic_cast<CMyClickPicView*>(w->GetView());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBounds(), (SRect{0, 0, 216, 333}));
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_NE(picture->item.data, nullptr) << "picture 130 of the data file";

    w->SetVisible(1);
    Pump();
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    // Sent straight to the view, with no press before it.
    picture->MouseUp(e);
    // The hit reaches the application only when the loop runs.
    Pump();
    ASSERT_EQ(app->hits.size(), 1u);
    EXPECT_EQ(app->hits[0].window, w);
    EXPECT_EQ(app->hits[0].hit.type, kHitAction);
}

TEST_F(ClickPicWindowTest, ACaptionLiesOverThePicture)
{
    CWindow* w = NewClickPicWindow({0, 0, 216, 333}, 130, "Hello"_pstr);
    auto* container = dynamic_cast<CContainerView*>(w->GetView());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetBounds(), (SRect{0, 0, 216, 333}));
    ASSERT_EQ(container->GetViews().GetCount(), 2u);
    // Items count from 1, in the order of installation. The inner cast gives dynamic_cast a typed
    // view to examine.
    auto* picture = dynamic_cast<CMyClickPicView*>(static_cast<CView*>(container->GetViews().GetItem(1)));
    auto* label = dynamic_cast<CLabelView*>(static_cast<CView*>(container->GetViews().GetItem(2)));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(label, nullptr) << "installed last, over the picture";
    // A strip 16 high near the top, from 2 to the picture's right edge.
    EXPECT_EQ(label->GetBounds(), (SRect{2, 22, 216, 38}));
    // The five letters alone, without the length byte of the Pascal string.
    EXPECT_EQ(UMemory::GetHandleSize(label->GetText()), 5u);
}

} // namespace

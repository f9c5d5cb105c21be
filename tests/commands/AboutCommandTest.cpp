// The About window: shown centred until clicked, the same window each
// time, a click left from the last showing not closing it at once, and a
// second About while it shows doing nothing.
#include "CommandFixture.h"

#include "framework/ui/UWindow.h"

namespace {

struct AboutCommandTest : CommandTest {
    DialogScript script;
    // Plays the script at the About window once the command made it.
    void PlayAtAbout()
    {
        platform::MainLoop().Post([this] { script.Play(app->aboutWindow, kDialogAction); });
    }
};

} // namespace

TEST_F(AboutCommandTest, AboutClickAboutAndAboutWhileShowing)
{
    int nested = 0;
    script.Then([&](CWindow& w) {
        EXPECT_TRUE(w.IsVisible());
        EXPECT_EQ(kWindowLayerModal, w.GetLayer());
        // Message 1110 while it shows: nothing happens.
        app->HandleMessage(nullptr, kMsgAbout, nullptr, 0);
        ++nested;
    }).Press(kDialogAction);
    PlayAtAbout();
    Hit(nullptr, kCmdAbout);
    ASSERT_NE(nullptr, app->aboutWindow);
    CWindow* first = app->aboutWindow;
    EXPECT_EQ(1, nested);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(1u, first->CountQueuedHits()) << "the click stays queued";
    SRect bounds;
    first->GetBounds(bounds);
    EXPECT_EQ(216, bounds.right - bounds.left);
    EXPECT_EQ(333, bounds.bottom - bounds.top);

    // Again: the same window, the old click dropped, a new click needed.
    first->MoveTo({0, 0});
    script.Then([&](CWindow& w) {
        EXPECT_EQ(first, &w);
        EXPECT_TRUE(w.IsVisible());
        SRect again;
        w.GetBounds(again);
        EXPECT_EQ(bounds.left, again.left) << "centred again";
        EXPECT_EQ(bounds.top, again.top);
    }).Press(kDialogAction);
    PlayAtAbout();
    app->HandleMessage(nullptr, kMsgAbout, nullptr, 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(app->aboutShowing);
}

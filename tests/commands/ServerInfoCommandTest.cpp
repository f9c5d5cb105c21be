// Server information (Ctrl+I): the banner the client holds, in a window of
// its own, never twice for the same banner.
#include "CommandFixture.h"

#include "client/windows/preview/CMyServerInfoWin.h"
#include "framework/base/UText.h"
#include "framework/media/CImageView.h"
#include "framework/ui/UWindow.h"
#include "tests/support/BmpBytes.h"

namespace {

// Drives the server information command against a connected peer and checks which windows it
// leaves. Banner hands the app its bytes, type code and link text; the command, sent as a key, as
// a view hit or through DoShowServerInfo, then turns what the app holds into a CMyServerInfoWin.
// The banner therefore has to be set before the command runs. Windows() searches the live windows
// afresh on each call, so a test calls it again after each step instead of keeping a list.
struct ServerInfoCommandTest : CommandTest {
    void TearDown() override
    {
        ForEachWindow<CMyServerInfoWin>([](CMyServerInfoWin* w) { delete w; });
        CommandTest::TearDown();
    }
    void Banner(const std::string& bytes, Uint32 kind, const std::string& link = "")
    {
        app->SetBanner(bytes.data(), Uint32(bytes.size()), kind, P("").data(), P(link).data());
    }
    std::vector<CMyServerInfoWin*> Windows()
    {
        std::vector<CMyServerInfoWin*> out;
        ForEachWindow<CMyServerInfoWin>([&](CMyServerInfoWin* w) { out.push_back(w); });
        return out;
    }
    static std::string Title(CWindow* w)
    {
        char title[256];
        // GetTitle fills the buffer and returns the length. Both happen while the arguments are
        // evaluated, before the string copies from the buffer, so no terminating NUL is needed.
        return std::string(title, UWindow::GetTitle(w->GetRecord(), title, sizeof title));
    }
    static std::string Comment(CMyServerInfoWin* w)
    {
        char text[256];
        return w->GetPictureView() ? std::string(text, w->GetPictureView()->GetComment(text, sizeof text)) : "";
    }
};

} // namespace

TEST_F(ServerInfoCommandTest, OneWindowPerBanner)
{
    ConnectToPeer();
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    EXPECT_TRUE(Windows().empty()) << "no banner held";

    const std::string picture = BmpBytes(40, 20);
    app->SetServerName(P("Demo Server").data());
    Banner(picture, FourCC("BMP "), "first comment");
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    ASSERT_EQ(1u, Windows().size());
    CMyServerInfoWin* first = Windows()[0];
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ("Demo Server", Title(first));
    EXPECT_EQ(FourCC("BMP "), first->GetTempFile().GetType());

    // The same banner under a new comment: the window takes it and comes forward.
    auto* other = new CWindow({10, 10, 100, 100}, kWindowLayerDocument);
    // This window has to be visible above the first one, or the later check that the first is in
    // front would prove nothing.
    other->SetVisible(1);
    Banner(picture, FourCC("BMP "), "second comment");
    // The name now differs from "Demo Server" in letter case only. Neither that nor the new
    // comment may lead to a second window.
    app->SetServerName(P("DEMO server").data());
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    EXPECT_EQ(1u, Windows().size());
    EXPECT_EQ("second comment", Comment(first));
    EXPECT_EQ(first, CWindow::GetFront(kWindowLayerDocument));
    delete other;

    // Other bytes: a second window.
    Banner(BmpBytes(40, 20, 1, 2, 3), FourCC("BMP "));
    // The same command arrives as a hit from a view this time. The record is static because the
    // lambda returns its address, which must stay valid after the lambda has ended.
    app->HandleViewHit(first, [] {
        static SHitRecord hit;
        hit.id = kCmdServerInfo;
        hit.type = kHitAction;
        return &hit;
    }());
    EXPECT_EQ(2u, Windows().size());
}

TEST_F(ServerInfoCommandTest, UntitledServersAreNamedByAddress)
{
    ConnectToPeer();
    app->SetServerName(nullptr);
    Banner(BmpBytes(8, 8), FourCC("BMP "));
    app->DoShowServerInfo();
    ASSERT_EQ(1u, Windows().size());
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), Title(Windows()[0]));
}

TEST_F(ServerInfoCommandTest, ABannerThatCannotBeShownIsDropped)
{
    ConnectToPeer();
    for (Uint32 kind : {FourCC("MooV"), FourCC("GIFf")}) {
        Banner("not a movie nor a picture", kind);
        app->DoShowServerInfo();
        EXPECT_TRUE(Windows().empty()) << "the window is deleted";
        // The app lets go of the banner as well as the window, so the second call finds nothing to
        // open. It also means the next kind in the loop starts without a banner.
        EXPECT_EQ(nullptr, app->bannerData);
        app->DoShowServerInfo();
        EXPECT_TRUE(Windows().empty()) << "nothing left to show";
    }
}

TEST_F(ServerInfoCommandTest, WhileTheToolbarIsMinimisedTheWindowWaitsForTheRestore)
{
    ConnectToPeer();
    Banner(BmpBytes(8, 8), FourCC("BMP "));
    SetCollapsed(toolbar, true);
    app->DoShowServerInfo();
    ASSERT_EQ(1u, Windows().size());
    EXPECT_FALSE(Windows()[0]->IsVisible());
    // The window exists but is queued in hiddenWindows; RestoreHiddenWindows below is what shows
    // it.
    EXPECT_EQ(1, app->hiddenWindows.GetCount());
    SetCollapsed(toolbar, false);
    app->RestoreHiddenWindows();
    EXPECT_TRUE(Windows()[0]->IsVisible());
}

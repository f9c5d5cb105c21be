// Server information (Ctrl+I): the banner the client holds, in a window of
// its own, never twice for the same banner.
#include "CommandFixture.h"

#include "client/windows/toolbar/CMyServerInfoWin.h"
#include "framework/base/UText.h"

namespace {

// A real off-screen window that matches as the real one does: title without
// regard to case, byte sum and kind.
struct FakeServerInfoWin : CMyServerInfoWin {
    // Counts calls of Make, including for windows that were refused and deleted, so it can exceed
    // what Windows() finds. Being static, it outlives the windows, and SetUp has to reset it.
    static inline int made = 0;
    static inline bool refuse = false;
    std::string title, address, link;
    Uint32 sum = 0, kind = 0;
    bool filled = false;

    // The sum ignores byte order, so test banners must differ in their totals: "\xFF\xD8 picture"
    // gives 1267 and "\xFF\xD8 other" 1049.
    static Uint32 Sum(SHandle data)
    {
        StHandleLocker lock(data);
        Uint32 s = 0;
        for (Uint32 i = 0; i < UMemory::GetHandleSize(data); ++i)
            s += static_cast<const Uint8*>(lock.Data())[i];
        return s;
    }
    bool SetInfo(CPstr t, SHandle data, Uint32 k, CPstr a, CPstr l) override
    {
        // A window is filled once. A refused call returns before anything is stored, so filled
        // stays false and MatchInfo can't match it.
        if (refuse || filled || !t || !t[0] || !data)
            return false;
        filled = true;
        title = Str(t);
        SetTitle(t);
        sum = Sum(data);
        kind = k;
        address = Str(a);
        link = Str(l);
        return true;
    }
    bool MatchInfo(CPstr t, SHandle data, Uint32 k, CPstr a, CPstr l) override
    {
        // t[0] is the length and the text starts at t + 1. Lengths are compared first, so the
        // comparison never reads past either string: "Demo Server" and "DEMO server" both have 11
        // characters.
        if (!filled || !t || !t[0] || !data || t[0] != title.size()
            || UText::CompareNoCaseN(t + 1, title.data(), Uint32(title.size())) != 0 || Sum(data) != sum || k != kind)
            return false;
        // On a match, an empty address or link leaves the stored one in place; only a non-empty
        // one replaces it.
        if (a && a[0])
            address = Str(a);
        if (l && l[0])
            link = Str(l);
        return true;
    }
    static CMyServerInfoWin* Make(CWindow*)
    {
        ++made;
        return new FakeServerInfoWin;
    }
};

struct ServerInfoCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        FakeServerInfoWin::made = 0;
        FakeServerInfoWin::refuse = false;
        CMyServerInfoWin::SetMaker(FakeServerInfoWin::Make);
    }
    void TearDown() override
    {
        // The maker goes back before the remaining windows are deleted, and both happen while the
        // base fixture is still up.
        CMyServerInfoWin::SetMaker(nullptr);
        ForEachWindow<CMyServerInfoWin>([](CMyServerInfoWin* w) { delete w; });
        CommandTest::TearDown();
    }
    void Banner(const std::string& bytes, Uint32 kind, const std::string& link = "")
    {
        app->SetBanner(bytes.data(), Uint32(bytes.size()), kind, P("").data(), P(link).data());
    }
    std::vector<FakeServerInfoWin*> Windows()
    {
        std::vector<FakeServerInfoWin*> out;
        ForEachWindow<FakeServerInfoWin>([&](FakeServerInfoWin* w) { out.push_back(w); });
        return out;
    }
};

} // namespace

TEST_F(ServerInfoCommandTest, OneWindowPerBanner)
{
    ConnectToPeer();
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    EXPECT_EQ(0, FakeServerInfoWin::made) << "no banner held";

    app->SetServerName(P("Demo Server").data());
    Banner("\xFF\xD8 picture", FourCC("JPEG"), "http://a.example/");
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    ASSERT_EQ(1u, Windows().size());
    FakeServerInfoWin* first = Windows()[0];
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ("Demo Server", first->title);
    EXPECT_EQ(FourCC("JPEG"), first->kind);

    // The same banner under a new link: the window takes it and comes forward.
    auto* other = new CWindow({10, 10, 100, 100}, kWindowLayerDocument);
    // Shown in the same layer, this window competes for the front, so the GetFront check below
    // tests that the command raised the first window.
    other->SetVisible(1);
    Banner("\xFF\xD8 picture", FourCC("JPEG"), "http://b.example/");
    app->SetServerName(P("DEMO server").data());
    app->HandleKeyCommand(kCmdServerInfo, nullptr);
    EXPECT_EQ(1, FakeServerInfoWin::made);
    EXPECT_EQ("http://b.example/", first->link);
    EXPECT_EQ(first, CWindow::GetFront(kWindowLayerDocument));
    delete other;

    // New data, or the same data of another kind: a second window.
    for (Uint32 kind : {Uint32(FourCC("JPEG")), Uint32(FourCC("GIFf"))}) {
        // The first pass changes only the data, the second only the kind, so each field must be
        // enough on its own to prevent a match. The window count goes from 1 to 2, then to 3.
        Banner(kind == FourCC("JPEG") ? "\xFF\xD8 other" : "\xFF\xD8 picture", kind);
        const size_t before = Windows().size();
        app->HandleViewHit(first, [] {
            // Static, because the pointer to it is used after the lambda has returned.
            static SHitRecord hit;
            hit.id = kCmdServerInfo;
            hit.type = kHitAction;
            return &hit;
        }());
        EXPECT_EQ(before + 1, Windows().size()) << kind;
    }
}

TEST_F(ServerInfoCommandTest, UntitledServersAreNamedByAddress)
{
    ConnectToPeer();
    app->SetServerName(nullptr);
    Banner("GIF89a", FourCC("GIFf"));
    app->DoShowServerInfo();
    ASSERT_EQ(1u, Windows().size());
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), Windows()[0]->title);
}

TEST_F(ServerInfoCommandTest, ABannerThatCannotBeShownIsDropped)
{
    ConnectToPeer();
    Banner("not a movie", FourCC("MooV"));
    FakeServerInfoWin::refuse = true;
    app->DoShowServerInfo();
    // The maker ran once before SetInfo refused. The count staying at 1 after the second call
    // shows that dropping the banner stops the command before it makes a window.
    EXPECT_EQ(1, FakeServerInfoWin::made);
    EXPECT_TRUE(Windows().empty()) << "the window is deleted";
    EXPECT_EQ(nullptr, app->bannerData);
    app->DoShowServerInfo();
    EXPECT_EQ(1, FakeServerInfoWin::made) << "nothing left to show";
}

TEST_F(ServerInfoCommandTest, WhileTheToolbarIsMinimisedTheWindowWaitsForTheRestore)
{
    ConnectToPeer();
    Banner("GIF89a", FourCC("GIFf"));
    SetCollapsed(toolbar, true);
    app->DoShowServerInfo();
    ASSERT_EQ(1u, Windows().size());
    EXPECT_FALSE(Windows()[0]->IsVisible());
    EXPECT_EQ(1, app->hiddenWindows.GetCount());
    SetCollapsed(toolbar, false);
    // Expanding the toolbar is followed by this explicit call, which shows the window held in
    // hiddenWindows.
    app->RestoreHiddenWindows();
    EXPECT_TRUE(Windows()[0]->IsVisible());
}

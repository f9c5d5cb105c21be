// The connect window: its layout, the focus rule of its filling, its
// buttons following the Server text, Return and Escape, and the limits
// refused by name at Connect.
#include "tests/chatwindows/ChatWindowFixture.h"

#include "client/app/MyWindowFinders.h"
#include "client/windows/options/CMyLoginWin.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CPasswordTextView.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ModalSteps.h"

namespace {

using LoginWinTest = ChatWindowTest;

// Checks the connect window in two ways. Built directly on the stack, it shows its layout, focus,
// button states and cut fields; opened through ShowConnectWin, it holds the call until it is
// answered, so the input is queued beforehand with ModalSteps or DialogScript. This helper joins
// the three texts of GetFields with bars, so that one comparison covers them: "host|ann|" has an
// empty password.
std::string Fields(CMyLoginWin& w)
{
    Uint8 a[256], l[256], p[256];
    w.GetFields(a, l, p);
    return Str(a) + "|" + Str(l) + "|" + Str(p);
}

TEST_F(LoginWinTest, LayoutAndTitle)
{
    CMyLoginWin w;
    EXPECT_EQ("Connect", TitleOf(w));
    EXPECT_EQ("0,0,340,226", RectText(ContentOf(w)));
    EXPECT_EQ(kWindowLayerModal, w.GetLayer());
    // The field's handler has to be cast to CView before it can be measured. A failed cast gives
    // null, which the loop stops on before asking for a rectangle.
    const std::pair<CView*, const char*> views[] = {
        {w.GetServerField()->GetHandler() ? dynamic_cast<CView*>(w.GetServerField()->GetHandler()) : nullptr,
         "100,80,320,106"},
        {dynamic_cast<CView*>(w.GetLoginField()->GetHandler()), "100,110,320,136"},
        {dynamic_cast<CView*>(w.GetPasswordField()->GetHandler()), "100,140,320,166"},
        {w.GetSaveButton(), "10,191,90,215"},
        {w.GetConnectButton(), "150,191,230,215"},
    };
    for (auto& [view, bounds] : views) {
        ASSERT_NE(nullptr, view) << bounds;
        EXPECT_EQ(bounds, RectText(InWindow(view)));
    }
    EXPECT_FALSE(w.GetConnectButton()->IsEnabled());
    EXPECT_FALSE(w.GetSaveButton()->IsEnabled());
    EXPECT_EQ(1u, w.GetFocusedField());
}

TEST_F(LoginWinTest, TheFocusGoesToTheFirstEmptyField)
{
    struct Case {
        const char *server, *login, *password;
        Uint32 focus;
        const char* fields;
    };
    // The fields count from 1 in the order server, login, password. With none empty the focus goes
    // back to 1; in the row with just the server missing, 1 is the empty field itself.
    const Case cases[] = {
        {"", "", "", 1, "||"},
        {"host", "", "", 2, "host||"},
        {"host", "ann", "", 3, "host|ann|"},  // the link case: the password is asked
        {"host", "ann", "pw", 1, "host|ann|pw"},
        {"", "ann", "pw", 1, "|ann|pw"},
        {"host", "", "pw", 2, "host||pw"},
    };
    for (const Case& c : cases) {
        CMyLoginWin w;
        // Named locals keep the length-prefixed texts alive while SetFields reads them through
        // bare pointers.
        auto s = P(c.server), l = P(c.login), p = P(c.password);
        w.SetFields(s.data(), l.data(), p.data());
        EXPECT_EQ(c.focus, w.GetFocusedField()) << c.fields;
        EXPECT_EQ(c.fields, Fields(w));
        // Both buttons depend on the server text alone: a login and a password without a server
        // leave them off.
        EXPECT_EQ(c.server[0] != 0, w.GetConnectButton()->IsEnabled()) << c.fields;
        EXPECT_EQ(c.server[0] != 0, w.GetSaveButton()->IsEnabled()) << c.fields;
    }
    CMyLoginWin nulls;
    // Null counts as an empty text for each of the three.
    nulls.SetFields(nullptr, nullptr, nullptr);
    EXPECT_EQ("||", Fields(nulls));
}

// Keys as the display delivers them, inside the connect command's wait.
TEST_F(LoginWinTest, ReturnPressesConnectOnlyWhileItIsEnabledAndEscapeCancels)
{
    auto* display = static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    ModalSteps driver(*this, *display);
    auto isLogin = [](CWindow* w) { return dynamic_cast<CMyLoginWin*>(w) != nullptr; };
    const std::string addr = "127.0.0.1:" + std::to_string(port);
    bool stayed = false;
    // Both steps wait for a connect window. Had the first Return closed it, the second step would
    // find none and `stayed` would remain false.
    driver.Run({
        {isLogin, [&](CWindow* w) { driver.Key(w, kKeyCodeReturn, '\r'); }},
        {isLogin,
         [&](CWindow* w) {
             stayed = true; // Return with an empty Server did not connect
             auto* login = static_cast<CMyLoginWin*>(w);
             EXPECT_FALSE(login->GetConnectButton()->IsEnabled());
             Type(login->GetServerField(), addr);
             // Brings the buttons in line with the typed address, since Return works through
             // Connect and needs it enabled.
             login->UpdateButtons();
             driver.Key(w, kKeyCodeReturn, '\r');
         }},
    });
    app->ShowConnectWin(nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(IsWindowOpen<CMyLoginWin>());
    // Waits for both ends: the application reports the connection and the peer has its first one
    // established.
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected() && server.IsEstablished(0); })) << "Return connected";

    // Kept to show that Escape, pressed with a complete address filled in, leaves the running
    // session in place.
    const UTransactSession* session = app->session;
    driver.Run({{isLogin, [&](CWindow* w) { driver.Key(w, kKeyCodeEscape, 27); }}});
    app->ShowConnectWin(P(addr).data(), nullptr, nullptr, 0);
    EXPECT_FALSE(IsWindowOpen<CMyLoginWin>());
    EXPECT_EQ(session, app->session) << "Escape cancelled";
}

// The cut happens on the way out: 300 bytes come back as 255 and 40 as 31. A text one byte over
// the limit therefore looks the same as one at the limit when read through GetFields, and a check
// for overlong input cannot rest on it.
TEST_F(LoginWinTest, LongerFieldsComeBackCut)
{
    CMyLoginWin w;
    Type(w.GetServerField(), std::string(300, 's'));
    Type(w.GetLoginField(), std::string(40, 'l'));
    const std::string pw(40, 'p');
    w.GetPasswordField()->SetText(pw.data(), Uint32(pw.size()));
    EXPECT_EQ(std::string(255, 's') + "|" + std::string(31, 'l') + "|" + std::string(31, 'p'), Fields(w));
}

// A login or password over 31 bytes, or a server over 255, is refused by
// name with the focus put there; the close request is no answer.
TEST_F(ChatWindowTest, TheConnectCommandRefusesOverlongFieldsByName)
{
    struct Case {
        std::string server, login, password, alert;
        Uint32 focus;
    };
    const std::string addr = "127.0.0.1:" + std::to_string(port);
    // Each case breaks one limit by a single byte (256, 32 and 32) with the other fields
    // acceptable, so just one alert can be meant.
    const Case cases[] = {
        {std::string(256, 's'), "", "", "The Server address is longer than 255 characters.", 1},
        {addr, std::string(32, 'l'), "", "The Login is longer than 31 characters.", 2},
        {addr, "ann", std::string(32, 'p'), "The Password is longer than 31 characters.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        // The alerts gather in the fixture, so those of the previous case are dropped first.
        alerts.shown.clear();
        Uint32 focus = 0;
        // The order matters: fill the fields, try to close, report the edit so the buttons follow,
        // then Connect. The focus is noted before Save raises the alert a second time, and Cancel
        // ends the wait.
        DialogScript user;
        user.Then([&](CWindow& w) {
                Type(static_cast<CMyLoginWin&>(w).GetServerField(), c.server);
                Type(static_cast<CMyLoginWin&>(w).GetLoginField(), c.login);
                static_cast<CMyLoginWin&>(w).GetPasswordField()->SetText(c.password.data(),
                                                                         Uint32(c.password.size()));
            })
            .Press(kCloseHitID)
            .Press(CMyLoginWin::kHitEdited)
            .Press(CMyLoginWin::kHitConnect)
            .Then([&](CWindow& w) { focus = static_cast<CMyLoginWin&>(w).GetFocusedField(); })
            .Press(CMyLoginWin::kHitSave)
            .Press(CMyLoginWin::kHitCancel);
        user.PlayEach<CMyLoginWin>();
        app->ShowConnectWin(nullptr, nullptr, nullptr, 0);
        user.Clear();
        // Exactly two alerts also proves that the close request raised none and that the window
        // was still there for Connect and Save.
        EXPECT_EQ((std::vector<std::string>{c.alert, c.alert}), alerts.Texts()) << "at Connect and at Save...";
        EXPECT_EQ(c.focus, focus);
        EXPECT_FALSE(IsWindowOpen<CMyLoginWin>());
        EXPECT_EQ(nullptr, app->session) << "nothing went out";
    }
}

} // namespace

// The quit and disconnect confirmations and waits: their layouts and texts,
// and the keys and requests that answer them or leave them waiting.
#include "SmallDialogFixture.h"

#include "client/windows/quit/CMyQuitDialogs.h"
#include "client/windows/quit/CMyConfirmDisconnectWin.h"
#include "client/windows/quit/CMyConfirmQuitWin.h"
#include "client/windows/quit/CMyWaitWin.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CIconView.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using QuitWindowsTest = SmallDialogTest;

// The hit number is also the button view's ID, by which the test finds it. The title only names
// the button in a failure message and is not compared with the view's.
struct Button {
    Uint32 hit;
    const char* title;
    SRect bounds;
};

// One window's expected look. make builds a new window on each call, owned by the caller; buttons
// are listed in Tab order, which is not their order of importance: Cancel comes first, the default
// last.
struct Layout {
    const char* what;
    std::function<CWindow*()> make;
    const char* title;
    Int32 width, height;
    SRect label;
    std::vector<Button> buttons;
};

TEST_F(QuitWindowsTest, FiveLayouts)
{
    auto server = P("Peer");
    // Hit 1 is the default button, 2 is Cancel and 3 the choice to act when the tasks complete.
    // The default is 26 high and ends 10 from the window's right and bottom edges, such as 380 of
    // 390 and 106 of 116; the others are 20 high and start 3 lower, which centres them on it. With
    // no tasks there is nothing to wait for, so button 3 is missing.
    const Layout layouts[] = {
        {"confirm disconnect", [&] { return new CMyConfirmDisconnectWin(server.data(), 2); }, "Confirm Disconnect",
         390, 116, {50, 10, 380, 74},
         {{2, "Cancel", {10, 83, 94, 103}},
          {3, "Disconnect when Complete", {104, 83, 284, 103}},
          {1, "Disconnect", {294, 80, 380, 106}}}},
        {"confirm quit with tasks", [&] { return new CMyConfirmQuitWin(server.data(), 4); }, "Confirm Quit", 350,
         116, {50, 10, 340, 74},
         {{2, "Cancel", {10, 83, 94, 103}}, {3, "Quit when Complete", {106, 83, 244, 103}},
          {1, "Quit", {256, 80, 340, 106}}}},
        {"confirm quit without", [&] { return new CMyConfirmQuitWin(server.data(), 0); }, "Confirm Quit", 350, 116,
         {50, 10, 340, 74}, {{2, "Cancel", {156, 83, 240, 103}}, {1, "Quit", {256, 80, 340, 106}}}},
        {"wait disconnect", [] { return new CMyWaitWin(CMyWaitWin::kDisconnect); }, "Waiting for Tasks to Complete", 350, 106,
         {50, 10, 340, 64}, {{2, "Cancel", {112, 73, 198, 93}}, {1, "Disconnect Now", {214, 70, 340, 96}}}},
        {"wait quit", [] { return new CMyWaitWin(CMyWaitWin::kQuit); }, "Waiting for Tasks to Complete", 350, 106,
         {50, 10, 340, 64}, {{2, "Cancel", {132, 73, 218, 93}}, {1, "Quit Now", {234, 70, 340, 96}}}},
    };
    SRect area;
    UWindow::GetWorkArea(area);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        // Deleted at the end of each turn, so no window of one case is left for the next.
        std::unique_ptr<CWindow> w(l.make());
        EXPECT_EQ(w->GetLayer(), kWindowLayerModal);
        EXPECT_FALSE(w->IsVisible());
        EXPECT_EQ(TitleOf(*w), l.title);
        SRect r;
        w->GetBounds(r);
        EXPECT_EQ(r.right - r.left, l.width);
        EXPECT_EQ(r.bottom - r.top, l.height);
        // The sums of the edges are twice the centres, so a difference of 2 allows one pixel for
        // rounding without halving anything.
        EXPECT_LE(std::abs((r.left + r.right) - (area.left + area.right)), 2) << "centred";
        ASSERT_NE(DialogDriver::First<CIconView>(w.get()), nullptr);
        EXPECT_EQ(DialogDriver::First<CIconView>(w.get())->GetBounds(), (SRect{10, 10, 42, 42}));
        EXPECT_EQ(DialogDriver::First<CLabelView>(w.get())->GetBounds(), l.label);
        std::vector<Uint32> order;
        CView* v = nullptr;
        // GetNextView moves i on by itself and returns false after the last view. Only the buttons
        // are kept, as the icon and the label are in the same panel.
        for (Uint32 i = 0; DialogDriver::PanelOf(w.get())->GetNextView(v, i);)
            if (dynamic_cast<CButtonView*>(v))
                order.push_back(v->GetID());
        std::vector<Uint32> expected;
        for (const Button& b : l.buttons) {
            expected.push_back(b.hit);
            CView* view = DialogDriver::ViewWithID(w.get(), b.hit);
            // Stops here if the button is missing, since its bounds are read next.
            ASSERT_NE(view, nullptr) << b.title;
            EXPECT_EQ(view->GetBounds(), b.bounds) << b.title;
        }
        EXPECT_EQ(order, expected) << "created in Tab order";
        EXPECT_EQ(DialogDriver::PanelOf(w.get())->GetCancelButton(), DialogDriver::ViewWithID(w.get(), 2));
        EXPECT_EQ(DialogDriver::PanelOf(w.get())->GetDefaultButton(), DialogDriver::ViewWithID(w.get(), 1));
        // No button has the focus at first, so Return and Escape go to the default and the cancel
        // button until Tab is pressed.
        EXPECT_EQ(DialogDriver::PanelOf(w.get())->GetFocusView(), nullptr);
    }
}

// One task drops the "s" in both places, more keep it, and none leaves out the whole sentence on
// cancelling.
TEST_F(QuitWindowsTest, ConfirmationTextsWithAndWithoutThePlural)
{
    auto server = P("Peer");
    struct Case {
        std::function<CWindow*()> make;
        std::string text;
    } cases[] = {
        {[&] { return new CMyConfirmDisconnectWin(server.data(), 1); },
         "You are currently connected to \"Peer\" with 1 transfer task in progress.  Disconnecting will cancel your "
         "transfer task.  Are you sure you want to disconnect from this Server?"},
        {[&] { return new CMyConfirmDisconnectWin(server.data(), 2); },
         "You are currently connected to \"Peer\" with 2 transfer tasks in progress.  Disconnecting will cancel your "
         "transfer tasks.  Are you sure you want to disconnect from this Server?"},
        {[&] { return new CMyConfirmQuitWin(server.data(), 1); },
         "You are currently connected to \"Peer\" with 1 task in progress.  Quitting will cancel your active task.  "
         "Are you sure you want to quit and disconnect from this Server?"},
        {[&] { return new CMyConfirmQuitWin(server.data(), 3); },
         "You are currently connected to \"Peer\" with 3 tasks in progress.  Quitting will cancel your active tasks.  "
         "Are you sure you want to quit and disconnect from this Server?"},
        {[&] { return new CMyConfirmQuitWin(server.data(), 0); },
         "You are currently connected to \"Peer\".  Are you sure you want to quit and disconnect from this Server?"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CWindow> w(c.make());
        EXPECT_EQ(DialogDriver::LabelText(w.get()), c.text);
    }
}

TEST_F(QuitWindowsTest, KeysAnswerAndTheCloseRequestLeavesItWaiting)
{
    auto server = P("Peer");
    auto& d = *driver;
    // Tab goes through the buttons in their order of creation: the first reaches Cancel, the
    // second button 3. Once a button has the focus, both Return and Escape press that one, so
    // Escape after two Tabs gives 3 and not 2.
    struct Case {
        const char* what;
        std::function<void(CWindow*)> input;
        Int16 hit;
    } cases[] = {
        {"Escape", [&](CWindow* w) { d.Key(w, kKeyCodeEscape, 0x1B); }, 2},
        {"Return", [&](CWindow* w) { d.Key(w, kKeyCodeReturn, '\r'); }, 1},
        {"keypad Enter", [&](CWindow* w) { d.Key(w, kKeyCodeKeypadEnter, '\r'); }, 1},
        {"Tab twice, Return",
         [&](CWindow* w) {
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeReturn, '\r');
         },
         3},
        {"Tab twice, Escape",
         [&](CWindow* w) {
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeTab, '\t');
             d.Key(w, kKeyCodeEscape, 0x1B);
         },
         3},
        {"close request, then Return",
         [&](CWindow* w) {
             Display().AskToClose(w->GetRecord()->window);
             // The key is posted for a later turn, so that the close request is dealt with first.
             // Had the request ended the window, w would point to nothing, hence the check by
             // pointer and serial before the key is sent.
             d.loop.loop->Post([&d, w, serial = w->GetSerial()] {
                 if (CWindow::IsLive(w, serial))
                     d.Key(w, kKeyCodeReturn, '\r');
             });
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the confirmation, which returns only when answered: the driver's turns
        // are posted now and run inside that wait.
        d.Answer(c.input);
        EXPECT_EQ(CMyQuitDialogs::Get().ConfirmDisconnect(server.data(), 2), c.hit);
        // The driver noted the window and its serial when it sent the input, so they can be asked
        // about after the window is gone.
        EXPECT_FALSE(CWindow::IsLive(d.shown, d.shownSerial)) << "the window goes with the answer";
    }
    // The short quit: Escape and Return.
    d.Answer([&](CWindow* w) { d.Key(w, kKeyCodeEscape, 0x1B); });
    // With no tasks the window has two buttons, and the keys must still give the same hits.
    EXPECT_EQ(CMyQuitDialogs::Get().ConfirmQuit(server.data(), 0), 2);
    d.Answer([&](CWindow* w) { d.Key(w, kKeyCodeReturn, '\r'); });
    EXPECT_EQ(CMyQuitDialogs::Get().ConfirmQuit(server.data(), 0), 1);
}

// A quit from the desktop while a confirmation is up answers it for the
// user, and the quit follows.
TEST_F(QuitWindowsTest, TheDesktopQuitAnswersAnOpenConfirmation)
{
    auto& d = *driver;
    auto server = P("Peer");
    // The input leaves the window alone and posts the quit request to the application, as no key
    // or click is meant to answer here.
    d.Answer([&](CWindow*) { UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0); });
    EXPECT_EQ(CMyQuitDialogs::Get().ConfirmQuit(server.data(), 2), 1) << "the desktop's quit is a yes";
    // The confirmation returns before the quit is carried out, so the loop has to run on until the
    // flag is set.
    EXPECT_TRUE(PumpUntil([] { return UApplication::IsQuitting(); })) << "and the quit follows";
    // The flag belongs to the whole program and would otherwise stay set after this test.
    UApplication::ResetQuitFlag();
}

} // namespace

// The application never holds a window that is gone: destroying a window
// clears the field that holds it and takes it off the hidden-window list,
// whoever destroys it and whenever.
#include "ClientFixture.h"

#include "client/windows/chat/CMyOldNewsWin.h"

#include <functional>
#include <memory>

namespace {

using WindowFieldsTest = ClientTest;

// An alert that stays hidden while the toolbar is minimised.
struct HiddenAlert : CWindow {
    HiddenAlert() : CWindow(SRect{10, 10, 200, 100}, kWindowLayerModal) {}
};

// Answering an alert runs this first: what the user's answer may set off.
struct AnsweringAlerts : FakeAlerts {
    std::function<void(CWindow*)> onWait;
    std::vector<CWindow*> waited;
    Int16 WaitForButton(CWindow* w) override
    {
        waited.push_back(w);
        if (onWait)
            onWait(w);
        return answer;
    }
};

template <class T, class W>
CWindow* Put(TMyWindowField<T>& field, W* window)
{
    field = window;
    return window;
}

} // namespace

TEST_F(WindowFieldsTest, ADestroyedWindowLeavesTheFieldThatHeldIt)
{
    struct Case {
        const char* field;
        std::function<CWindow*()> place; // makes a window and puts it in the field
        std::function<bool()> empty;
    };
    CMyApplication* a = app;
    const Case cases[] = {
        {"main", [a] { return Put(a->mainWindow, new CWindow()); }, [a] { return a->mainWindow == nullptr; }},
        {"about", [a] { return Put(a->aboutWindow, new CWindow()); }, [a] { return a->aboutWindow == nullptr; }},
        {"message board", [a] { return Put(a->msgBoardWindow, new CMyOldNewsWin(nullptr)); },
         [a] { return a->msgBoardWindow == nullptr; }},
        {"public chat", [a] { return Put(a->publicChatWindow, new FakePublicChat()); },
         [a] { return a->publicChatWindow == nullptr; }},
        {"tasks", [a] { return Put(a->tasksWindow, new FakeTasksWin()); }, [a] { return a->tasksWindow == nullptr; }},
        {"online users", [a] { return Put(a->userListWindow, new FakeUserListWin()); },
         [a] { return a->userListWindow == nullptr; }},
        {"toolbar", [a] { return Put(a->toolbarWindow, new FakeToolbar()); },
         [a] { return a->toolbarWindow == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        CWindow* w = c.place();
        ASSERT_FALSE(c.empty());
        app->hiddenWindows.AddItem(w);
        // Another window stays where it is.
        CWindow other;
        app->hiddenWindows.AddItem(&other);
        delete w;
        EXPECT_TRUE(c.empty());
        EXPECT_EQ(1u, app->hiddenWindows.GetCount());
        EXPECT_EQ(&other, app->hiddenWindows.GetItem(1));
        app->hiddenWindows.Clear();
    }
}

TEST_F(WindowFieldsTest, WindowsGoneWhileHiddenAlertsAreAnsweredAreNeitherShownNorDeletedAgain)
{
    AnsweringAlerts answering;
    CAlertServices::Install(&answering);
    SetCollapsed(toolbar, true);
    auto* first = new HiddenAlert();
    auto* second = new HiddenAlert();
    CWindow* chat = new FakePrivateChat(5);
    CWindow* replacement = nullptr;
    for (CWindow* w : {static_cast<CWindow*>(first), static_cast<CWindow*>(second), chat})
        app->hiddenWindows.AddItem(w);
    // The answer to the first closes the second alert and the chat, and a
    // new window may then take a freed address.
    answering.onWait = [&](CWindow* w) {
        if (w != first)
            return;
        delete second;
        delete chat;
        replacement = new CWindow();
    };
    SetCollapsed(toolbar, false);
    app->RestoreHiddenWindows();
    EXPECT_EQ(std::vector<CWindow*>{first}, answering.waited);
    EXPECT_EQ(0u, app->hiddenWindows.GetCount());
    ASSERT_NE(nullptr, replacement);
    EXPECT_FALSE(replacement->IsVisible()) << "never taken for a window of the list";
    EXPECT_TRUE(CWindow::IsLive(replacement, replacement->GetSerial()));
    delete replacement;
    CAlertServices::Install(&alerts);
}

// The main windows brought forward, the public chat emptied, and the root
// files and news windows opened or raised. Never an alert: the server's
// windows silently wait for a login.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyWindowPlacing.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTextView.h"

namespace {

// Moved back inside the work area (and shrunk when it does not fit).
constexpr Uint16 kPlaceBackInside = 1;

// Shown (raised and activated), restored, moved back inside the work area.
void ShowMainWindow(CWindow* w)
{
    if (!w)
        return;
    if (w->IsVisible())
        w->BringToFront(true);
    else
        w->SetVisible(1);
    if (w->IsCollapsed())
        w->Restore();
    w->SetAutoBounds(kPlaceBackInside, 4);
}

// The root window of the kind raised, else a new one in the layout.
void ShowRootItemsWin(CMyApplication& app, Uint16 kind, Uint8 layout, CPstr title)
{
    if (!app.IsLoggedIn())
        return;
    if (CMyItemsWin* root = FindItemsWinByPath(kind, nullptr, 0, 0)) {
        MyCommandGates::BringForward(root);
        return;
    }
    CMyItemsWin* w = CMyItemsWin::New(kind, layout, app.mainWindow, nullptr, 0, 0);
    if (!w)
        return;
    MyWindowPlacing::Show(w, title, nullptr, MyWindowPlacing::kPlaceNone);
    w->LoadContents();
}

} // namespace

void CMyApplication::DoShowPublicChat()
{
    ShowMainWindow(publicChatWindow);
}

void CMyApplication::DoClearPublicChat()
{
    CTextView* text = publicChatWindow ? publicChatWindow->GetChatText() : nullptr;
    if (!text)
        return;
    text->DeleteText(0, text->GetTextLength(), true);
    text->SizeToFullHeight();
}

void CMyApplication::DoShowTasks()
{
    ShowMainWindow(tasksWindow);
}

void CMyApplication::DoShowUsers()
{
    ShowMainWindow(userListWindow);
}

void CMyApplication::DoShowFiles()
{
    ShowRootItemsWin(*this, kItemsFiles, options.fileLayout, nullptr);
}

void CMyApplication::DoShowNews()
{
    static constexpr CPstr kTitle = "News"_pstr;
    ShowRootItemsWin(*this, kItemsNewsCategories, options.newsLayout, kTitle);
}

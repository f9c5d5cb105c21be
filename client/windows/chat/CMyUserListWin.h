// The Online Users window: the users of the server in a list with Private
// Chat, Private Message, Get Client Info and Disconnect for the selected
// one; typing part of a name selects the first user holding it, and a row
// can be dragged onto another window. Made hidden at start-up and kept for
// the whole run; the application fills the list itself.
#pragma once

#include "client/views/CMyUserListHost.h"
#include "client/windows/chat/CMyUserWin.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/CWindow.h"

class CBoxView;
class CIconButtonView;
class CLabelView;
class CMyUserListView;
class CScrollerView;
struct STimer;

class CMyUserListWin : public CWindow, public CDragAndDropHandler, public CMyUserWin, public CMyUserListHost {
public:
    explicit CMyUserListWin(CWindow* parent);
    ~CMyUserListWin() override;

    // The application's, for the list's status icons.
    Uint16 GetServerVersion() const override;

    virtual CMyUserListView* GetUserList() { return mList; }
    virtual CScrollerView* GetUserScroller() { return mScroller; }
    // By the server version and the access rights.
    virtual void UpdateButtons();
    // Not connected: every button off, Disconnect shown.
    virtual void DisableButtons();

    void StartPrivateChat() override;
    void SendPrivateMessage() override;
    void GetClientInfo() override;
    void DragStart(CDragAndDroppable* droppable, const SMouseEvent& event) override;

    bool HandleKeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;
    void HandleZoom() override;

    // The characters typed so far for type-to-select.
    CLabelView* GetSearchLabel() const { return mSearch; }
    CIconButtonView* GetButton(Uint32 index) const { return mButtons[index]; }
    enum { kPrivateChat = 0, kPrivateMessage = 1, kGetInfo = 2, kDisconnect = 3 };

private:
    void Search();

    CBoxView* mBar = nullptr;
    CMyUserListView* mList = nullptr;
    CScrollerView* mScroller = nullptr;
    CIconButtonView* mButtons[4] = {};
    CLabelView* mSearch = nullptr;
    STimer* mSearchTimer = nullptr;
};

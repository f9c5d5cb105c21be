// What every window that shows or lists users offers on its current user
// (the first selected row, the user shown, the sender): the dispatcher
// reaches it by a cast of the window a hit or key came from.
#pragma once

class CMyUserWin {
public:
    virtual ~CMyUserWin() = default;
    virtual void StartPrivateChat() {}
    virtual void SendPrivateMessage() {}
    virtual void GetClientInfo() {}
};

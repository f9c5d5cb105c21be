// The four small modal dialogs of a disconnect or quit that would cut running
// tasks: each call builds its window, shows it and runs it until one of its
// buttons answers. Tests install scripted answers in their place.
//
// Hit ids: confirmations 1 now, 2 cancel, 3 when complete; waits 1 now (also
// when the count reaches 0), 2 cancel.
#pragma once

#include "framework/base/UTypes.h"

class CWindow;

class CMyQuitDialogs {
public:
    virtual ~CMyQuitDialogs() = default;
    // "Confirm Disconnect" with the server name and the transfer count.
    virtual Int16 ConfirmDisconnect(CPstr serverName, Uint32 transfers);
    // "Confirm Quit" with the server name and the server-task count (0 too).
    virtual Int16 ConfirmQuit(CPstr serverName, Uint32 serverTasks);
    // "Waiting for Tasks to Complete": counts again every 500 ms until 0.
    virtual Int16 WaitForTransfers();
    virtual Int16 WaitForServerTasks();

    // The installed dialogs (the windows while none is installed).
    static CMyQuitDialogs& Get();
    // Null returns to the windows. The caller keeps ownership.
    static void Install(CMyQuitDialogs* dialogs);

    // A quit from the desktop while one of the windows is up answers it:
    // the quit dialogs with their hit 1, the disconnect ones with Cancel.
    // False when none is up.
    static bool AnswerForDesktopQuit();
};

// The four small modal dialogs of a disconnect or quit that would cut running
// tasks. The windows part installs the real ones; until it does, the defaults
// answer as a user who is not there would: go ahead now, and wait by running
// the loop until the counted tasks are gone.
//
// Hit ids: confirmations 1 now, 2 cancel, 3 when complete; waits 1 now (also
// when the count reaches 0), 2 cancel.
#pragma once

#include "framework/base/UTypes.h"

class CMyQuitDialogs {
public:
    virtual ~CMyQuitDialogs() = default;
    // "Confirm Disconnect" with the server name and the transfer count.
    virtual Int16 ConfirmDisconnect(CPstr serverName, Uint32 transfers);
    // "Confirm Quit" with the server name and the server-task count (0 too).
    virtual Int16 ConfirmQuit(CPstr serverName, Uint32 serverTasks);
    // "Waiting for Tasks to Complete": count is asked again until it is 0.
    virtual Int16 WaitForTransfers();
    virtual Int16 WaitForServerTasks();

    // The installed dialogs (the defaults while none is installed).
    static CMyQuitDialogs& Get();
    // Null returns to the defaults. The caller keeps ownership.
    static void Install(CMyQuitDialogs* dialogs);
};

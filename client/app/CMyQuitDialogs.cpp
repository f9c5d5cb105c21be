#include "client/app/CMyQuitDialogs.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"

namespace {

CMyQuitDialogs gDefaults;
CMyQuitDialogs* gInstalled = nullptr;

// A wait without a window: the loop runs (tasks step, the reap timer deletes
// what finished) until the count reaches 0 or the program is ending.
Int16 WaitUntilNone(Uint32 (CMyApplication::*count)() const)
{
    while (gApp && (gApp->*count)() > 0 && !UApplication::IsQuitting())
        UApplication::ProcessAndWait();
    return 1;
}

} // namespace

Int16 CMyQuitDialogs::ConfirmDisconnect(CPstr, Uint32)
{
    return 1;
}

Int16 CMyQuitDialogs::ConfirmQuit(CPstr, Uint32)
{
    return 1;
}

Int16 CMyQuitDialogs::WaitForTransfers()
{
    return WaitUntilNone(&CMyApplication::CountTransferTasks);
}

Int16 CMyQuitDialogs::WaitForServerTasks()
{
    return WaitUntilNone(&CMyApplication::CountServerTasks);
}

CMyQuitDialogs& CMyQuitDialogs::Get()
{
    return gInstalled ? *gInstalled : gDefaults;
}

void CMyQuitDialogs::Install(CMyQuitDialogs* dialogs)
{
    gInstalled = dialogs;
}

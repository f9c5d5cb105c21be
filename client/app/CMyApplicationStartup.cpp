// The client's start-up: the data file, the registrations with the desktop,
// the data files of the "Data" folder, the shared fonts and the main window.
#include "client/app/CMyApplication.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyAppFonts.h"
#include "client/app/UMyUtilities.h"
#include "client/windows/servers/CMyServerList.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UFileTypeRegistry.h"
#include "framework/net/UProtocolObject.h"
#include "framework/net/UTransport.h"
#include "framework/ui/CWindow.h"
#include "streaming/datahandler/UQuickTime.h"

namespace {

CPstr P(const char* literal)
{
    return reinterpret_cast<CPstr>(literal);
}

void RegisterFileType(CPstr extension, CPstr description)
{
    if (!UOperatingSystem::IsFileTypeRegistered(extension))
        UOperatingSystem::RegisterFileType(extension, description);
}

} // namespace

void CMyApplication::Startup()
{
    OpenDataFile();
    // A client that already runs takes the links of later starts.
    if (!UProtocolObject::IsRegistered() && UProtocolObject::Register())
        UApplication::AddQuitProc(&UProtocolObject::Revoke);
    UTransport::RegisterURLScheme(P("\x07mirolan"));
    RegisterFileType(P("\x03mbm"), P("\x10Mirolan Bookmark"));
    RegisterFileType(P("\x03mpf"), P("\x14Mirolan Partial File"));

    // A movie read that waits keeps the windows live through the idle hook.
    if (UQuickTime::sPresent)
        UQuickTime::SetIdleProc(UMyUtilities::IdleHook);

    // The hidden main window, parent of every client window.
    if (!mainWindow)
        mainWindow = new CWindow();
    // The servers controller comes before the default trackers and the
    // preferences, which fill its tracker list.
    if (!serverList)
        serverList = new CMyServerList(mainWindow);

    ReadBuildData();
    // The record's window state is kept for the main windows; nothing here
    // opens them.
    Uint8 record[784] = {};
    ReadPrefs(record);
    LoadCookies();
    // A history that cannot be had fails the start-up.
    if (!newsHistory) {
        SFileRef* history = OpenNewsHistory();
        try {
            newsHistory = new CMyNewsReadHistory(history);
        } catch (...) {
            UFileSys::Dispose(history);
            throw;
        }
    }

    MyAppFonts::Create();
}

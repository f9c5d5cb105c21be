// The client's start-up: the data file, the registrations with the desktop,
// the data files of the "Data" folder, the shared fonts and the main window.
#include "client/app/CMyApplication.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CMyPrefsFile.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/app/MyAppFonts.h"
#include "client/app/UMyUtilities.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UFileTypeRegistry.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UPString.h"
#include "framework/net/UProtocolObject.h"
#include "framework/net/UTransport.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UWindow.h"
#include "platform/event_loop.h"
#include "streaming/datahandler/UQuickTime.h"

#include <algorithm>
#include <string>

namespace {

// The scheme, the icon and the document types; each is written only where
// what is installed differs from what this program would install.
void RegisterWithDesktop()
{
    UTransport::RegisterURLScheme("mirolan"_pstr);
    // The entry names the icon; the theme folder holds it.
    UIcon::InstallForDesktop(101); // the windows' own icon
    const UOperatingSystem::SFileType types[] = {
        {"mbm"_pstr, "Mirolan Bookmark"_pstr},
        {"mpf"_pstr, "Mirolan Partial File"_pstr},
    };
    UOperatingSystem::RegisterFileTypes(types, sizeof types / sizeof types[0]);
}

SRect FromPrefs(const SMyPrefsRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A stored rectangle as a file may hold it, any values: its size no larger
// than the work area and its corner inside it, so that no arithmetic on it
// overflows and the window lands where it can be seen.
SRect OnWorkArea(const SRect& r)
{
    SRect area;
    UWindow::GetWorkArea(area);
    const Int64 areaW = Int64(area.right) - area.left, areaH = Int64(area.bottom) - area.top;
    Int64 w = Int64(r.right) - r.left, h = Int64(r.bottom) - r.top;
    w = std::min(w, areaW);
    h = std::min(h, areaH);
    const Int64 left = std::clamp<Int64>(r.left, area.left, area.right - w);
    const Int64 top = std::clamp<Int64>(r.top, area.top, area.bottom - h);
    return {Int32(left), Int32(top), Int32(left + w), Int32(top + h)};
}

bool IsValidRect(const SRect& r)
{
    return r.right > r.left && r.bottom > r.top;
}

} // namespace

void CMyApplication::OpenToolbarWindow(SRect& ioRect)
{
    if (toolbarWindow)
        return;
    auto* toolbar = new CMyBannerToolbarWin();
    toolbarWindow = toolbar;
    UWindow::SetMainWindow(toolbar->GetRecord());
    // At its final size first, so that the saved corner is where it stays.
    toolbar->FitToBanner(nullptr);
    if (IsValidRect(ioRect)) {
        const SRect r = OnWorkArea(ioRect);
        toolbar->MoveTo({r.left, r.top});
    } else {
        toolbar->SetAutoBounds(kPlaceBottomLeft, 0);
    }
    toolbar->SetAutoBounds(kPlaceKeepInside, 0);
    toolbar->GetBounds(ioRect);
    toolbar->SetVisible(1);
}

void CMyApplication::OpenTasksWindow(const SRect& stored, bool show)
{
    if (tasksWindow)
        return;
    tasksWindow = new CMyTasksWin(mainWindow);
    if (IsValidRect(stored))
        tasksWindow->SetWindowBounds(OnWorkArea(stored));
    else
        tasksWindow->SetAutoBounds(kPlaceBottomRight, 0);
    tasksWindow->SetAutoBounds(kPlaceKeepInside, 0);
    if (show)
        tasksWindow->SetVisible(2);
}

void CMyApplication::OpenChatWindows(const SMyPrefs& windows)
{
    if (!publicChatWindow) {
        publicChatWindow = new CMyPublicChatWin(mainWindow);
        publicChatWindow->SetTextFont(publicChatFont);
        const SRect stored = FromPrefs(windows.publicChatRect);
        if (IsValidRect(stored)) {
            publicChatWindow->SetWindowBounds(OnWorkArea(stored));
            publicChatWindow->SetAutoBounds(kPlaceKeepInside, 0);
        } else {
            publicChatWindow->SetAutoBounds(kPlaceBottomLeft, 0);
        }
        if (windows.windowBits & kPrefsPublicChatShown)
            publicChatWindow->SetVisible(2);
    }
    if (!userListWindow) {
        userListWindow = new CMyUserListWin(mainWindow);
        const SRect stored = FromPrefs(windows.usersRect);
        if (IsValidRect(stored)) {
            userListWindow->SetWindowBounds(OnWorkArea(stored));
            userListWindow->GetUserList()->SetColumnPercents(windows.usersColumns[0], windows.usersColumns[1]);
        } else {
            userListWindow->SetAutoBounds(kPlaceCentre, 0);
        }
        userListWindow->SetAutoBounds(kPlaceKeepInside, 0);
        if (windows.windowBits & kPrefsUsersShown)
            userListWindow->SetVisible(2);
    }
}

void CMyApplication::Startup()
{
    OpenDataFile();
    // A client that already runs takes the links of later starts; one that
    // has no private place for them says so once, on the terminal.
    if (!UProtocolObject::IsRegistered()) {
        std::string problem;
        if (UProtocolObject::Register()) {
            UApplication::AddQuitProc(&UProtocolObject::Revoke);
        } else if (UProtocolObject::GetSocketPath(&problem).empty()) {
            const std::string text =
                "Links opened later will not reach this client: " + UMacRoman::FromUTF8(problem) + ".";
            UApplication::ShowStartupMessage("Mirolan", text.data(), Uint32(text.size()));
        }
    }

    // A movie read that waits keeps the windows live through the idle hook.
    // The data handler's progress reaches the previews on this thread.
    if (UQuickTime::sPresent) {
        UQuickTime::SetIdleProc(UMyUtilities::IdleHook);
        UQuickTime::SetProgressProc(&CMyViewFileWin::ReportStreamProgress);
    }

    // The hidden main window, parent of every client window.
    if (!mainWindow)
        mainWindow = new CWindow();
    // The servers controller comes before the default trackers and the
    // preferences, which fill its tracker list.
    if (!serverList)
        serverList = new CMyServerList(mainWindow);

    ReadBuildData();
    // The main windows' places and bits come from the raw record.
    Uint8 record[CMyPrefsFile::kRecordSize] = {};
    ReadPrefs(record);
    SMyPrefs windows;
    CMyPrefsFile::DecodeWindowState(record, sizeof(record), windows);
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

    SRect toolbarRect = FromPrefs(windows.toolbarRect);
    OpenToolbarWindow(toolbarRect);
    OpenTasksWindow(FromPrefs(windows.tasksRect), (windows.windowBits & kPrefsTasksShown) != 0);
    OpenChatWindows(windows);
    toolbarWindow->BringToFront(true);
    // Never before the first window: on the loop's next turn, once the
    // toolbar has gone to the display.
    platform::MainLoop().Post(RegisterWithDesktop);
}

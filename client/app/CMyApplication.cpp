#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/servers/CMyServerList.h"

#include "client/tasks/CMyTask.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UTransactSession.h"

#include <iterator>

CMyApplication* gApp = nullptr;

namespace {

constexpr Uint16 kCode = 0x8000; // the key is a framework key code
constexpr Uint16 kCtrl = 1;
constexpr Uint16 kAlt = 2;

} // namespace

// The first entry whose key and modifiers match wins: Ctrl+Alt+F reaches
// "close file windows" before "files", and Alt+F4 the close before F4.
const SKeyCommand CMyApplication::kKeyCommands[35] = {
    {kCmdOptions, 0xB0, kCode | kCtrl},
    {kCmdPrivateChat, 0xB3, kCode | kCtrl},
    {kCmdPrivateMessage, 0xB8, kCode | kCtrl},
    {kCmdServers, 0xB0, kCode},
    {kCmdUsers, 0xB1, kCode},
    {kCmdPublicChat, 0xB2, kCode},
    {kCmdNews, 0xB3, kCode},
    {kCmdMsgBoard, 0xB4, kCode},
    {kCmdFiles, 0xB5, kCode},
    {kCmdTasks, 0xB6, kCode},
    {kCmdBroadcast, 0xB7, kCode},
    {kCmdShowPrivMsg, 0xB8, kCode},
    {kCmdSecret, 0xBB, kCode | kCtrl},
    {kCmdGoBack, 0x84, kCode | kCtrl},
    {kCmdViewFile, 'e', kCtrl},
    {kCmdQuit, 'q', kCtrl},
    {kCmdCloseWindow, 'w', kCtrl},
    {kCmdCloseFileWindows, 'f', kCtrl | kAlt},
    {kCmdNextWindow, 0x70, kCode | kCtrl},
    {kCmdCloseWindow, 0xB3, kCode | kAlt},
    {kCmdConnect, 'k', kCtrl},
    {kCmdBroadcast, 'b', kCtrl},
    {kCmdNews, 'n', kCtrl},
    {kCmdMsgBoard, 's', kCtrl},
    {kCmdUsers, 'u', kCtrl},
    {kCmdFiles, 'f', kCtrl},
    {kCmdPublicChat, 'h', kCtrl},
    {kCmdPublicChat, 'p', kCtrl},
    {kCmdTasks, 't', kCtrl},
    {kCmdServers, 'r', kCtrl},
    {kCmdNewAccount, 'm', kCtrl},
    {kCmdOpenAccount, 'o', kCtrl},
    {kCmdAdminAccounts, 'l', kCtrl},
    {kCmdServerInfo, 'i', kCtrl},
    {kCmdSaveBookmark, 'd', kCtrl},
};

CMyApplication::CMyApplication()
{
    // Option defaults before the preferences are read.
    UMemory::Fill(options.soundFlags, 4, 0xFF);
    options.opt = kOptQueueTransfers | kOptShowJoinLeave;
    options.optMore = kOptMoreShowToolTips;
    firewallAddress.type = kAddressTypeText;

    quitTimer = UTimer::New(&CApplication::AppMessageProc, this);
    reapTimer = UTimer::New(&CApplication::AppMessageProc, this);
    viewWindowTimer = UTimer::New(&CApplication::AppMessageProc, this);
    keepAliveTimer = UTimer::New(&CApplication::AppMessageProc, this);

    CreateDataHelpers();
    CWindow::AddGoneProc(&CMyApplication::WindowGone, this);
    CUIServices::Get().SetKeyCommands(kKeyCommands, Uint32(std::size(kKeyCommands)), &CApplication::AppMessageProc, this);
}

CMyApplication::~CMyApplication()
{
    CWindow::RemoveGoneProc(&CMyApplication::WindowGone, this);
    // Quit has ended the connection by now; what is left of it goes here so
    // that nothing outlives the object that owns it.
    while (tasks.GetCount() > 0)
        delete static_cast<CMyTask*>(tasks.GetItem(tasks.GetCount()));
    if (session) {
        UTransactSession::Dispose(session);
        session = nullptr;
    }
    UTimer::Dispose(quitTimer);
    UTimer::Dispose(reapTimer);
    UTimer::Dispose(viewWindowTimer);
    UTimer::Dispose(keepAliveTimer);
    UMemory::DisposeHandle(agreementText);
    UMemory::DisposeHandle(deferredAgreement);
    UMemory::DisposeHandle(bannerData);
    UMemory::Dispose(startupPath);
    delete aboutWindow.Get(); // clears the field
    // The file windows leave the list in their destructors.
    while (fileWinList.GetCount() > 0)
        delete static_cast<CMyItemsWin*>(fileWinList.GetItem(1));
    ForEachWindow<CMyFileInfoWin>([](CMyFileInfoWin* w) { delete w; });
    if (CMyAdminWin* admin = adminWindow) {
        adminWindow = nullptr;
        hiddenWindows.RemoveItem(admin);
        delete admin;
    }
    // A start-up that failed never reached Quit, which empties it otherwise.
    ClearDefaultTrackers();
    delete serverList;
    serverList = nullptr;
    DisposeDataHelpers();
    if (gApp == this)
        gApp = nullptr;
}

// Start-up: CMyApplicationStartup.cpp.

int ClientMain()
{
    CMyApplication* app = nullptr;
    try {
        UTransport::Init();
        if (!UTransport::IsAvailable())
            Fail(kErrorClassNetwork, 109);
        app = new CMyApplication();
        gApp = app;
        app->Startup();
        app->Run();
        delete app;
    } catch (const SError& error) {
        UError::Alert(error);
        delete app;
        return 1;
    }
    return 0;
}

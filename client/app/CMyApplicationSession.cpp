// The one connection to the server: the session and its transport, the
// transfer connections, the keep-alive restarted by traffic, and the reset
// that ends everything belonging to a connection.
#include "client/app/CMyApplication.h"
#include "client/app/MyWindowFinders.h"

#include "client/tasks/CMyTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyKeepConnectionAliveTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UTimer.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/SHitRecord.h"

namespace {

bool UseTunnel(const CMyApplication& app)
{
    return (app.options.optMore & kOptMoreTunnel) != 0;
}

Uint32 AddressSize(const STransportAddress& a)
{
    return TransportAddressTextSize(a.host.length);
}

} // namespace

UTransactSession* CMyApplication::NewSession()
{
    if (session) {
        UTransactSession::Dispose(session);
        session = nullptr;
    }
    UTimer::Stop(keepAliveTimer);
    UTransactSession* s = UTransactSession::New(1, !UseTunnel(*this), 0);
    try {
        UTransactSession::SetMessageHandler(s, &CApplication::AppMessageProc, this);
        UTransactSession::SetProtocol(s, kProtocolCode, kProtocolVersion);
        UTransport::SetDataMonitor(UTransactSession::GetTransport(s), &CMyApplication::OnSessionTraffic);
    } catch (...) {
        UTransactSession::Dispose(s);
        throw;
    }
    session = s;
    return s;
}

void CMyApplication::ConnectSession()
{
    FailNil(session);
    if (firewallAddress.type == kAddressTypeText && firewallAddress.host.length > 0) {
        UTransport::ConnectViaSocks(UTransactSession::GetTransport(session), &serverAddress, AddressSize(serverAddress),
                                    &firewallAddress, AddressSize(firewallAddress), 0, 0);
    } else {
        UTransactSession::Connect(session, &serverAddress, AddressSize(serverAddress), 30);
    }
}

void CMyApplication::DisposeSession()
{
    if (session) {
        UTransactSession::Dispose(session);
        session = nullptr;
    }
    UTimer::Stop(keepAliveTimer);
    serverVersion = 0;
    state &= Uint8(~(kStateConnected | kStateLoggedIn));
}

TTransport CMyApplication::NewTransferConnection()
{
    TTransport t = UTransport::New(1, !UseTunnel(*this), 0);
    try {
        UTransport::SetMessageHandler(t, &CApplication::AppMessageProc, this);
        STransportAddress address = serverAddress;
        address.port = Uint16(serverPort + (UseTunnel(*this) ? 3 : 1));
        if (firewallAddress.type == kAddressTypeText && firewallAddress.host.length > 0)
            UTransport::ConnectViaSocks(t, &address, AddressSize(address), &firewallAddress,
                                        AddressSize(firewallAddress), 0, 0);
        else
            UTransport::Connect(t, &address, AddressSize(address), 0);
    } catch (...) {
        UTransport::Dispose(t);
        throw;
    }
    return t;
}

void CMyApplication::OnSessionTraffic(TTransport, const void* data, Uint32 count, Uint16)
{
    if (data && count && gApp)
        UTimer::Start(gApp->keepAliveTimer, kKeepAlivePeriod, true);
}

void CMyApplication::KeepAlive()
{
    if (!IsLoggedIn())
        return;
    if (serverVersion >= kServerVersionKeepAlive)
        new CMyKeepConnectionAliveTask();
    else
        new CMyGetOnlineUsersTask(nullptr);
}

void CMyApplication::ResetSession()
{
    for (Uint32 i = 1; i <= tasks.GetCount();) {
        CMyTask* task = static_cast<CMyTask*>(tasks.GetItem(i));
        if (task->flags & CMyTask::kKeepOnReset)
            ++i;
        else
            delete task; // its destructor takes it out of the array
    }
    if (session) {
        UTransactSession* s = session;
        session = nullptr;
        try {
            UTransactSession::Disconnect(s);
        } catch (...) {
        }
        UTransactSession::Dispose(s);
    }
    UTimer::Stop(keepAliveTimer);
    serverVersion = 0;
    state &= Uint8(~(kStateConnected | kStateLoggedIn));
    UMemory::DisposeHandle(deferredAgreement);
    deferredAgreement = nullptr;
    agreementShown = 0;
    ClearBanner();
    // The agreement's wait ends without an answer.
    if (agreementWindow) {
        SHitRecord hit;
        hit.id = 0;
        agreementWindow->Hit(hit);
    }
    UMemory::Clear(accessBits, sizeof(accessBits));

    UpdateToolbarDisconnected();
    if (userListWindow)
        if (CMyUserListView* list = userListWindow->GetUserList())
            list->SetNotConnected();
    ClearCacheList();
    DeleteServerWindows();
    FlushNewsHistory();
    if (connectStartTime != 0) {
        connectedSeconds += UDateTime::GetSeconds() - connectStartTime;
        connectStartTime = 0;
    }
    if (toolbarWindow)
        if (CMyConnectedInfoView* info = toolbarWindow->GetConnectedInfo()) {
            // Without a line break before it: the line is one text line high.
            static constexpr CPstr kNotConnected = "Not Connected"_pstr;
            info->SetConnectionText(kNotConnected);
        }
    serverName[0] = 0;
    login[0] = 0;
    password[0] = 0;
    serverAddress = STransportAddress{};
}

// The windows that belong to the server: files and news windows, user
// information, invitations, private chats and the message board.
void CMyApplication::DeleteServerWindows()
{
    DoCloseAllFileWins();
    DoCloseAllNewsWins(true);
    while (userInfoWindows.GetCount() > 0)
        delete static_cast<CWindow*>(userInfoWindows.GetItem(1)); // leaves the list
    for (bool found = true; found;) {
        found = false;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow()) {
            if (dynamic_cast<CMyChatInviteWin*>(w) || dynamic_cast<CMyPrivateChatWin*>(w)) {
                delete w; // leaves the hidden windows too
                found = true;
                break;
            }
        }
    }
    ForEachWindow<CMyFileInfoWin>([](CMyFileInfoWin* w) { delete w; });
    delete msgBoardWindow.Get(); // clears the field
    // The state bits are clear by now: no question, unsaved changes dropped.
    DoCloseAdminWin();
    ForEachWindow<CMyEditUserWin>([](CMyEditUserWin* w) { delete w; }); // a window's end takes it off the lists
}

void CMyApplication::SavePendingConnect(CPstr address, CPstr name, CPstr loginText, CPstr passwordText, Uint8 keep)
{
    pendingConnect = SMyPendingConnect{};
    if (!address || address[0] == 0)
        return;
    UPString::CopyMax(pendingConnect.address, address, 255);
    if (name)
        UPString::CopyMax(pendingConnect.serverName, name, 255);
    if (loginText)
        UPString::CopyMax(pendingConnect.login, loginText, 32);
    if (passwordText)
        UPString::CopyMax(pendingConnect.password, passwordText, 32);
    pendingConnect.keepStartupPath = keep;
}

void CMyApplication::RunPendingConnect()
{
    if (pendingConnect.address[0] != 0) {
        SMyPendingConnect p = pendingConnect;
        pendingConnect = SMyPendingConnect{};
        Connect(p.address, p.serverName, p.login, p.password, p.keepStartupPath, 0);
    } else if (IsConnected() || session) {
        AppendDisconnectedAt();
        ResetSession();
    }
}

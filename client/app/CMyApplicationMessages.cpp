// The three roads by which commands arrive (key bindings, view hits, the
// frame's menu), the application messages of the transports, tasks and
// handlers, and URLs of the "mirolan" scheme.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyKillDownloadTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyFileWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/windows/preview/CMySaveFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UKeyboard.h"

#include <cstring>
#include <string>

namespace {

// A text alert shows at most this much of a server's text.
Uint16 AlertTextSize(Uint32 size)
{
    // The cap comes before the narrowing to 16 bits: a size of 70000 gives 4096, where a bare cast
    // would wrap it to 4464.
    return Uint16(size > 4096 ? 4096 : size);
}

// Key data after the command: {u32 time, u16 character, u16 key, u16 modifiers}.
Uint16 KeyModifiers(const void* keyData)
{
    // Without key data no modifier counts as held, so commands take their plain form.
    if (!keyData)
        return 0;
    Uint16 m;
    // Offset 8 skips the time (4 bytes), the character (2) and the key (2). No size is passed in,
    // so a caller with a non-null pointer must supply at least 10 bytes. The copy also avoids
    // relying on the pointer's alignment.
    std::memcpy(&m, static_cast<const Uint8*>(keyData) + 8, sizeof(m));
    return m;
}

// The window Ctrl+W and Alt+F4 close: the active one of ours.
CWindow* ActiveWindow()
{
    // The floating layer is asked first, so an active floating window is closed before any
    // document. Just the front window of each layer is looked at; if neither is in state 4 the
    // result is null.
    for (Uint16 layer : {kWindowLayerFloating, kWindowLayerDocument})
        if (CWindow* w = CWindow::GetFront(layer); w && w->GetState() == 4)
            return w;
    return nullptr;
}

// Builds a Pascal string, a length byte followed by the text with no terminator. The buffer needs
// max + 1 bytes and max may not exceed 255, since the length must fit in one byte. Longer text is
// cut without notice: 40 bytes with a max of 32 store 32.
void PstrFrom(Pstr out, const Uint8* text, Uint32 length, Uint32 max)
{
    if (length > max)
        length = max;
    out[0] = Uint8(length);
    UMemory::Copy(out + 1, text, length);
}

// The commands a key and a view hit both give, with the modifiers of the
// key or the click: false for any other.
bool DoSharedCommand(CMyApplication& app, Uint32 command, Uint16 modifiers)
{
    // True means that the command is used up, not that something happened. Both callers stop
    // there, so an id added here no longer reaches the article, news and file windows or their own
    // switches.
    switch (command) {
    case kCmdPublicChat:
        if (modifiers & kModifierAlt)
            app.DoClearPublicChat();
        else
            app.DoShowPublicChat();
        return true;
    case kCmdTasks:
        app.DoShowTasks();
        return true;
    case kCmdUsers:
        app.DoShowUsers();
        return true;
    case kCmdFiles:
        app.DoShowFiles();
        return true;
    case kCmdCloseFileWindows:
        app.DoCloseAllFileWins();
        return true;
    case kCmdQuit:
        // A refused quit still returns true, so the command is not offered to any later handler.
        if (app.ConfirmQuit())
            app.Quit();
        return true;
    case kCmdServers:
        app.DoShowServers();
        return true;
    case kCmdBroadcast:
        app.DoBroadcast();
        return true;
    case kCmdShowPrivMsg:
        app.DoShowFirstPrivMsgWin();
        return true;
    case kCmdMsgBoard:
        app.DoShowMsgBoard();
        return true;
    case kCmdOptions:
        app.DoOptions();
        return true;
    case kCmdSecret:
        app.DoSecretWin();
        return true;
    case kCmdAbout:
        app.DoShowAbout();
        return true;
    case kCmdNewAccount:
        app.DoNewAccount();
        return true;
    case kCmdAdminAccounts:
        app.DoAdministerAccounts();
        return true;
    case kCmdOpenAccount:
        app.DoOpenAccount();
        return true;
    case kCmdServerInfo:
        app.DoShowServerInfo();
        return true;
    case kCmdSaveBookmark:
        app.DoSaveBookmark();
        return true;
    default:
        return false;
    }
}

// A file window's toolbar, view and key commands: false for any other id.
bool DoFileWindowCommand(CMyApplication& app, CMyFileWin* files, const SHitRecord* hit, Uint32 command,
                         Uint16 modifiers)
{
    // The file window must not be null: both callers pass the result of a successful cast. The
    // application is needed just for the download folder, which belongs to no single window.
    switch (command) {
    case kCmdGoBack: files->DoOpenFolder(modifiers); return true;
    case kCmdDownload: files->DoDownload(modifiers); return true;
    case kCmdUpload: files->DoUploadFiles(modifiers); return true;
    case kCmdViewFile: files->DoView(modifiers); return true;
    case kCmdGetInfo: files->DoGetInfo(); return true;
    case kCmdNewFolder: files->DoNewFolder(); return true;
    case kCmdRefresh: files->DoRefresh(modifiers); return true;
    case kCmdDelete: files->DoDelete(); return true;
    case kCmdOpenDownloadFolder: app.DoOpenDownloadFolder(); return true;
    case kCmdFileListHit:
    case kCmdFileTreeHit:
    case kCmdFileExplTreeHit:
    case kCmdFileExplListHit: {
        // These four ids mean nothing without a hit. The key path passes null but filters them out
        // before calling, so this guards the pointer for other callers.
        if (!hit)
            return true;
        // The tree and the list share one set of actions; this flag tells the window which of the
        // two the user acted on.
        const bool fromTree = command == kCmdFileTreeHit || command == kCmdFileExplTreeHit;
        // A drop's value names the kind of data dragged. One kind starts an upload, the other
        // carries a name and a path for a move or an alias within the files. A kHitChanged hit
        // does nothing here, yet still counts as handled.
        if (hit->type == kHitDrop && hit->value == FourCC("hfs ")) {
            files->DoUploadItems(fromTree);
        } else if (hit->type == kHitDrop && hit->value == FourCC("MRFN")) {
            // Read only as far as the hit's data holds; lengths that do not add up: ignored.
            Uint8 name[256];
            const Uint8* path = nullptr;
            Uint32 pathLength = 0;
            if (CMyFileWin::ReadDropHit(hit->data, hit->dataLength, name, path, pathLength))
                files->DoMoveOrAlias(Uint16(hit->part), name, path, pathLength, fromTree);
        } else if (hit->type != kHitChanged) {
            files->DoOpenItem(Uint16(hit->value), fromTree);
        }
        return true;
    }
    default:
        return false;
    }
}

// Connect, Refresh and Delete act on the Servers window while it is concerned.
bool DoServersCommand(CMyApplication& app, Uint32 command, Uint16 modifiers)
{
    // The server list is used unchecked for Refresh and Delete, so callers must first establish
    // that it exists. The key path does so with ServersInFront, the hit path by comparing the
    // window.
    switch (command) {
    case kCmdConnect:
        // Asking opens the connect window filled in from the selected server, or blank when none
        // is selected.
        app.ConnectToSelectedServer(1);
        return true;
    case kCmdRefresh:
        app.serverList->RefreshSelected(modifiers);
        return true;
    case kCmdDelete:
        app.serverList->DeleteSelected();
        return true;
    default:
        return false;
    }
}

bool ServersInFront(const CMyApplication& app)
{
    // The null test comes first, so a true result also guarantees that the list may be used.
    return app.serverList && CWindow::GetFront(kWindowLayerDocument) == app.serverList->GetWindow();
}

} // namespace

// Offers the command to one handler after another and stops at the first that takes it. The order
// decides what a shared id means: Refresh goes to the server list while its window is in front,
// otherwise to the article, news or file window. A key names no window, so the front document
// window stands in for it.
void CMyApplication::HandleKeyCommand(Uint32 command, const void* keyData)
{
    // While the toolbar is collapsed every key command is dropped here, Quit included.
    if (toolbarWindow && toolbarWindow->IsCollapsed())
        return;
    if (serverList && serverList->HandleCommand(command, keyData))
        return;
    Uint16 modifiers = KeyModifiers(keyData);
    // While a preview or server information window is in front, Control+S
    // saves its copy, not the message board.
    if (auto* saving = dynamic_cast<CMySaveFileWin*>(CWindow::GetFront(kWindowLayerDocument));
        saving && command == kCmdMsgBoard) {
        // Just the command id arrives here, so the keystroke is rebuilt and given to the window's
        // own key handling. The modifiers are those of the real key, which keeps the Control
        // state.
        SKeyEvent key;
        key.character = 's';
        key.modifiers = modifiers;
        saving->HandleKeyDown(key);
        return;
    }
    // This must precede the switch below, where Connect opens a blank connect window instead of
    // one filled in from the selected server.
    if (ServersInFront(*this) && DoServersCommand(*this, command, modifiers))
        return;
    if (DoSharedCommand(*this, command, modifiers))
        return;
    // A key has no hit kind of its own, so it is passed as a plain action, with Alt left in the
    // modifiers.
    if (DoArticleWindowCommand(CWindow::GetFront(kWindowLayerDocument), command, modifiers, kHitAction))
        return;
    if (DoNewsWindowCommand(CWindow::GetFront(kWindowLayerDocument), command, modifiers))
        return;
    // The list and tree ids are kept out because the call would report them as handled without a
    // hit. Any id the file window does not know goes on to the switch.
    if (auto* files = dynamic_cast<CMyFileWin*>(CWindow::GetFront(kWindowLayerDocument)))
        if (command != kCmdFileListHit && command != kCmdFileTreeHit && command != kCmdFileExplTreeHit
            && command != kCmdFileExplListHit && DoFileWindowCommand(*this, files, nullptr, command, modifiers))
            return;
    switch (command) {
    case kCmdConnect:
        ShowConnectWin(nullptr, nullptr, nullptr, 0);
        break;
    case kCmdPrivateChat:
    case kCmdPrivateMessage:
    case kCmdGetInfo:
        DoUserWinCommand(CWindow::GetFront(kWindowLayerDocument), command);
        break;
    case kCmdNews:
        // Alt+F4 meets the F4 binding first: it closes a window.
        if (modifiers & kModifierAlt)
            DoCloseWindow(ActiveWindow());
        else
            DoShowNews();
        break;
    case kCmdCloseWindow:
        DoCloseWindow(ActiveWindow());
        break;
    default:
        // The other commands act on windows of their own.
        break;
    }
}

// Runs much the same chain as the key commands, with the hit's id as the command, but acts on the
// window that was hit, which need not be the front one. Handlers that know their window come
// before the switch, so an id such as Delete gets there just when none of them took it.
void CMyApplication::HandleViewHit(CWindow* window, const SHitRecord* hit)
{
    // The server list sees each hit before the general handling, whatever window it came from.
    if (!hit || (serverList && serverList->HandleHit(window, hit)))
        return;
    // The window is tested for null so that a hit without a window cannot match a server list
    // whose own window is null.
    if (serverList && window && window == serverList->GetWindow() && DoServersCommand(*this, hit->id, Uint16(hit->value)))
        return;
    // A click's hit carries the modifier keys in its value.
    if (DoSharedCommand(*this, hit->id, Uint16(hit->value)))
        return;
    // A hit carries Alt as its kind.
    if (DoArticleWindowCommand(window, hit->id, Uint16(hit->type == kHitAltAction ? kModifierAlt : 0), hit->type))
        return;
    // A button carries Alt as its kind, a double click in its modifiers.
    const Uint16 newsAlt = hit->type == kHitAltAction || (hit->value & kModifierAlt) ? kModifierAlt : 0;
    if (DoNewsWindowCommand(window, hit->id, newsAlt))
        return;
    if (auto* files = dynamic_cast<CMyFileWin*>(window))
        if (DoFileWindowCommand(*this, files, hit, hit->id, Uint16(hit->value)))
            return;
    // Several ids are sent by more than one type of window. The casts and comparisons below choose
    // the action, and a hit from an unexpected window usually does nothing.
    switch (hit->id) {
    case kCmdConnect:
        ShowConnectWin(nullptr, nullptr, nullptr, 0);
        break;
    case kCmdSaveFileInfo:
        DoSaveFileInfo(dynamic_cast<CMyFileInfoWin*>(window));
        break;
    case kCmdFileInfoEdited:
        if (auto* info = dynamic_cast<CMyFileInfoWin*>(window))
            info->EnableSave();
        break;
    case kCmdDisconnect:
        // With Alt: the connect window, the connection left as it is.
        if (hit->type == kHitAltAction)
            ShowConnectWin(nullptr, nullptr, nullptr, 0);
        else if (ConfirmDisconnect(nullptr))
            Disconnect();
        break;
    case kCmdPostMessage:
        DoPostMsgBoard();
        break;
    // File windows and the Servers window took their own Delete above. What is left here is
    // disconnecting a user, either the one selected in the user list or the one a user information
    // window shows.
    case kCmdDelete: {
        // A click's modifier keys are the low word of its value; Alt with
        // Return comes as the hit's kind.
        const Uint16 modifiers = Uint16(hit->value) | (hit->type == kHitAltAction ? kModifierAlt : 0);
        // Testing the window first keeps a hit without a window from matching a user list that is
        // not open.
        if (window && window == userListWindow)
            DoDisconnectUser(modifiers);
        else if (auto* info = dynamic_cast<CMyUserInfoWin*>(window))
            DoDisconnectShownUser(info, modifiers);
        break;
    }
    case kCmdRefresh:
        if (auto* info = dynamic_cast<CMyUserInfoWin*>(window))
            DoRefreshClientInfo(info);
        break;
    case kCmdUserOpenAccount:
        DoOpenUserAccount(dynamic_cast<CMyUserInfoWin*>(window));
        break;
    case kCmdPrivateChat:
    case kCmdGetInfo:
        // The user-window operation: a list's selected user, the user shown, a received message's sender.
        DoUserWinCommand(window, hit->id);
        break;
    case kCmdUserListOpen:
        // A double click or Return on a row; a drop on the list is not an action.
        if (hit->type == kHitAction || hit->type == kHitAltAction)
            DoUserWinCommand(window, kCmdPrivateMessage);
        break;
    // Unlike in the main user list, a drop here is an action: it invites the dropped user. Other
    // hit kinds, such as a changed selection, are ignored.
    case kCmdChatUserList:
        if (hit->type == kHitDrop)
            InviteDroppedUser(*hit);
        else if (hit->type == kHitAction || hit->type == kHitAltAction)
            DoUserWinCommand(window, kCmdPrivateMessage);
        break;
    case kCmdAdminNewAccount:
        DoAdminNewAccount();
        break;
    case kCmdAdminOpenAccount:
    case kCmdAdminTreeHit:
        DoAdminOpenAccount();
        break;
    case kCmdAdminDeleteAccounts:
        DoAdminDeleteAccounts();
        break;
    case kCmdAdminSave:
        DoSaveAccounts();
        break;
    case kCmdAdminRevert:
        DoRevertAccounts();
        break;
    case kCmdAdminClose:
        DoCloseAdminWin();
        break;
    case kCmdSaveAccount:
        DoSaveAccount(dynamic_cast<CMyEditUserWin*>(window));
        break;
    case kCmdCancelAccount:
        DoCloseAccountWin(dynamic_cast<CMyEditUserWin*>(window));
        break;
    case kCmdDeleteAccount:
        DoDeleteAccount(dynamic_cast<CMyEditUserWin*>(window));
        break;
    case kCmdReplyPrivateMessage:
        if (auto* received = dynamic_cast<CMyPrivMsgWin*>(window))
            DoReplyPrivateMessage(received);
        break;
    case kCmdPrivateMessage:
        DoUserWinCommand(window, kCmdPrivateMessage);
        break;
    case kCmdKillTask:
        DoKillSelectedTask();
        break;
    case kCmdBeginTask:
        DoStartSelectedTask();
        break;
    case kCloseHitID:
        DoCloseWindow(window);
        break;
    case kCmdNews:
        DoShowNews();
        break;
    case kCmdDismiss:
        delete window; // leaves the hidden windows too
        break;
    case kCmdSendPublicChat:
        // The entry field's first edit (kind 3) and other kinds send nothing.
        if (hit->type == kHitAction || hit->type == kHitAltAction)
            DoSendPublicChat(hit->type == kHitAltAction);
        break;
    case kCmdSendPrivateChat:
        if (hit->type == kHitAction || hit->type == kHitAltAction)
            if (auto* chat = dynamic_cast<CMyPrivateChatWin*>(window))
                DoSendPrivateChat(chat, hit->type == kHitAltAction);
        break;
    // Accepting and declining both delete the invitation window, so the pointer is dead after
    // either call and nothing after the switch may use it.
    case kCmdAcceptChat:
        DoJoinChat(dynamic_cast<CMyChatInviteWin*>(window));
        break;
    case kCmdDeclineChat:
        DoDeclineChat(dynamic_cast<CMyChatInviteWin*>(window));
        break;
    case kCmdSetChatSubject:
        DoSetChatSubject(dynamic_cast<CMyPrivateChatWin*>(window));
        break;
    // The status line has no action of its own here; the click is passed on to the view, if the
    // toolbar and the view exist.
    case kCmdStatusLine:
        if (toolbarWindow)
            if (CMyConnectedInfoView* info = toolbarWindow->GetConnectedInfo())
                info->Click();
        break;
    default:
        break;
    }
}

// Each message lays out its payload in its own way. Where this function reads the bytes itself, it
// checks the pointer and the size first, and a payload that is too short is ignored or cut. Ids
// not listed go to the base class.
void CMyApplication::HandleMessage(void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    const Uint8* bytes = static_cast<const Uint8*>(data);
    switch (id) {
    case kMsgQuitRequest:
        QuitForDesktop(); // a signal, the session, the display gone
        break;
    case kMsgAppActivated:
    case kMsgAppDeactivated:
        if (toolbarWindow)
            toolbarWindow->WindowStateChanged();
        break;
    // The transport events all lead to the same idle pass. Neither the sender nor the payload is
    // handed on, so Idle must find out by itself what changed.
    case kMsgTransportData:
    case kMsgTransportTimeout:
    case kMsgTransportReadyToSend:
    case kMsgTransportClosed:
    case kMsgTransportIncoming:
    case kMsgTransportConnected:
    case kMsgTransportConnectFailed:
        Idle();
        break;
    case kMsgOpenURL:
        OpenURL(data, dataSize);
        break;
    case kMsgMenuCommand:
        // The payload is two 16-bit numbers in the machine's own byte order, the menu and then the
        // item, copied out so that alignment does not matter.
        if (data && dataSize >= 4) {
            Int16 menu, item;
            std::memcpy(&menu, bytes, 2);
            std::memcpy(&item, bytes + 2, 2);
            HandleMenuCommand(menu, item);
        }
        break;
    case kMsgServerError: {
        // The whole payload is the alert's text, without a length byte or a title, so its size
        // comes from the message size alone.
        static constexpr CPstr kTitle = "Server Message"_pstr;
        ShowTextAlert(kTitle, data, AlertTextSize(dataSize), kAlertIconCaution, kAlertSoundBeep, 0);
        break;
    }
    case kMsgConnectionLost:
        UApplication::FlashIfInBackground();
        RunAlertResource(kAlertConnectionLost, nullptr);
        break;
    case kMsgAdminMessage: {
        static constexpr CPstr kTitle = "Administrator Message"_pstr;
        ShowTextAlert(kTitle, data, AlertTextSize(dataSize), kAlertIconNote, kSoundPrivateMessage, 1);
        break;
    }
    case kMsgTransferError:
        RunAlertResource(kAlertTransferError, nullptr);
        break;
    case kMsgShowAgreement:
        DoShowAgreement();
        break;
    case kMsgAbout:
        DoShowAbout();
        break;
    case kMsgServerDisconnect: {
        // Starts as an empty Pascal string, which is what the alert gets when the server sent no
        // reason.
        Uint8 text[256] = {};
        // The reason is a Pascal string whose length byte may claim more than arrived, so the
        // smaller figure wins: with 5 bytes of data and a length byte of 200, 4 characters are
        // copied.
        if (data && dataSize > 0)
            PstrFrom(text, bytes + 1, dataSize - 1 < bytes[0] ? dataSize - 1 : bytes[0], 255);
        // The connection is taken down before the alert, so it is not left open while the user
        // reads. The text was already copied, so the alert does not depend on the message's data.
        Disconnect();
        UApplication::FlashIfInBackground();
        RunAlertResource(kAlertServerDisconnect, text);
        break;
    }
    case kMsgConnectRefused:
        RunAlertResource(kAlertConnectRefused, nullptr);
        break;
    case kMsgBannerDone:
        // The banner the fetch stored stays: it is what Server Information
        // shows. A failed fetch stored nothing (the 122 handler let the old
        // one go).
        break;
    case kMsgDisconnect:
        Disconnect();
        break;
    case kMsgKillDownload:
        // The request needs a login and a server recent enough to know it; otherwise the message
        // is dropped without an alert.
        if (data && dataSize >= 4 && IsLoggedIn() && serverVersion >= kServerVersionKillDownload) {
            Uint32 refNum;
            std::memcpy(&refNum, bytes, 4);
            new CMyKillDownloadTask(refNum);
        }
        break;
    case kMsgRefreshTracker:
        // The number is sent high byte first, unlike the menu command's: the bytes 1 and 2 give
        // 258.
        if (serverList && data && dataSize >= 2)
            serverList->RefreshTracker(Uint16(bytes[0] << 8 | bytes[1]));
        break;
    // Taken here so that it does not reach the base class.
    case kMsgNoOp:
        break;
    case kMsgAutoConnect:
        // Without alert services the question cannot be put, and no connection is made.
        if (CAlertServices* alerts = CAlertServices::Get()) {
            static constexpr CPstr kConnect = "Connect"_pstr;
            static constexpr CPstr kCancel = "Cancel"_pstr;
            SAlertRecord record;
            char prompt[256];
            // The name is a Pascal string, hence the %#s. The returned length goes into the
            // record, so the alert does not have to measure the text.
            Uint32 n = UText::Format(prompt, sizeof(prompt) - 1, "Do you want to connect to the %#s Mirolan Server?",
                                     buildData.autoServerName);
            record.iconID = kAlertIconNote;
            record.title = kConnect;
            record.message = prompt;
            record.messageLength = Uint16(n);
            record.buttons[0] = kConnect;
            record.buttons[1] = kCancel;
            // Result 1 is taken as the first button, Connect. Any other result leaves things as
            // they are.
            if (alerts->RunRecord(record) == 1)
                Connect(buildData.autoServerAddress, buildData.autoServerName, nullptr, nullptr, 0, 1);
        }
        break;
    case kMsgServerTextWithIcon:
    case kMsgServerText:
        // The payload is a Pascal string for the title and then the text, which fills the rest.
        // With a length byte of 5 and 20 bytes in all, the title takes 6 and the text 14. A title
        // that exactly fills the payload is accepted with an empty text; one that runs past the
        // end drops the message.
        if (data && dataSize > 0 && Uint32(bytes[0]) + 1 <= dataSize) {
            Uint32 titleSize = Uint32(bytes[0]) + 1;
            Uint32 textSize = dataSize - titleSize;
            ShowTextAlert(bytes, bytes + titleSize, AlertTextSize(textSize), kAlertIconNote,
                          id == kMsgServerTextWithIcon ? Int16(kSoundPrivateMessage) : Int16(kAlertSoundNone), 1);
        }
        break;
    case kMsgReapTasks:
        DeleteFinishedTasks();
        break;
    case kMsgDisconnectWhenComplete:
        DisconnectWhenComplete();
        break;
    case kMsgQuitWhenComplete:
        QuitWhenComplete();
        break;
    case kMsgRunPendingConnect:
        RunPendingConnect();
        break;
    default:
        CApplication::HandleMessage(ref, id, data, dataSize);
        break;
    }
}

void CMyApplication::HandleMenuCommand(Int16 menu, Int16 item)
{
    // With menu 0 the item holds both numbers: the hundreds choose the menu, the rest is the item.
    // Item 305 becomes menu 131, item 5, which shows the news. Items outside 100 to 399 are
    // dropped.
    if (menu == 0) {
        if (item >= 100 && item <= 199)
            menu = 129, item = Int16(item - 100);
        else if (item >= 200 && item <= 299)
            menu = 130, item = Int16(item - 200);
        else if (item >= 300 && item <= 399)
            menu = 131, item = Int16(item - 300);
        else
            return;
    }
    if (menu == 129 && item == 1) {
        // Quit is ignored while the floating windows are hidden, and the user is not even asked.
        if (!UWindow::IsFloatingHidden() && ConfirmQuit())
            Quit();
    } else if (menu == 130) {
        PostEditingKey(item);
    } else if (menu == 131) {
        // Items 4, 12 and 16 have no action and end in the default case.
        switch (item) {
        case 1: ShowConnectWin(nullptr, nullptr, nullptr, 0); break;
        case 2:
            // The connection is tested after the user has answered, so its state at that moment
            // counts. A session alone is enough to disconnect.
            if (ConfirmDisconnect(nullptr) && (IsConnected() || session))
                Disconnect();
            break;
        case 3: DoBroadcast(); break;
        case 5: DoShowNews(); break;
        case 6: DoShowMsgBoard(); break;
        case 7: DoShowUsers(); break;
        case 8: DoShowFiles(); break;
        case 9: DoShowPublicChat(); break;
        case 10: DoShowTasks(); break;
        case 11: DoShowServers(); break;
        case 13: DoNewAccount(); break;
        case 14: DoOpenAccount(); break;
        case 15: DoAdministerAccounts(); break;
        case 17: DoOptions(); break;
        default: break;
        }
    }
}

// The editing menu's items reach the active window as the keys they stand
// for: undo, cut, copy, paste and select all with the command modifier,
// clear as the keypad's Clear key.
void CMyApplication::PostEditingKey(Int16 item)
{
    // With no active window there is nobody to edit, and the item is dropped.
    SWindowRecord* active = UWindow::GetActive();
    if (!active)
        return;
    SKeyEvent key;
    // The command modifier is the rule for the items below; Clear alone takes it off again, and is
    // sent as a key code instead of a character.
    key.modifiers = kModifierCommand;
    switch (item) {
    case 1: key.character = 'z'; break;
    case 3: key.character = 'x'; break;
    case 4: key.character = 'c'; break;
    case 5: key.character = 'v'; break;
    case 6:
        key.keyCode = kKeyCodeKeypadClear;
        key.modifiers = 0;
        break;
    case 8: key.character = 'a'; break;
    default: break;
    }
    UWindow::PostMessage(active, kMsgKeyDown, &key, sizeof key, 10);
}

// Takes a link apart and picks one of three ways: already logged in to that server under that
// login, it just opens the folder; with the password marker, it asks the user; otherwise it
// connects at once. The path is stored before the choice, because each way may need it.
void CMyApplication::OpenURL(const void* text, Uint32 length)
{
    static const char kScheme[] = "mirolan:";
    if (!text)
        return;
    // The URL comes from the desktop in UTF-8; its login, password and path
    // go to the server in the server's text, as typed text does.
    const std::string roman = UMacRoman::FromUTF8({static_cast<const char*>(text), length});
    // This points into the converted string, which must stay unchanged while the offsets below are
    // in use. The length is taken anew, since conversion can shorten the text.
    const Uint8* t = reinterpret_cast<const Uint8*>(roman.data());
    length = Uint32(roman.size());
    // The scheme is 8 characters long and compared without regard to case. At least one more byte
    // must follow, so a bare scheme is ignored.
    if (length <= sizeof(kScheme) - 1 || UText::CompareNoCaseN(t, kScheme, sizeof(kScheme) - 1) != 0)
        return;
    Uint32 userOff, userLen, passOff, passLen, hostOff, hostLen, pathOff, pathLen;
    if (!UTransport::SplitURL(t, length, userOff, userLen, passOff, passLen, hostOff, hostLen, pathOff, pathLen))
        return;
    // Each buffer has one byte more than its limit for the length byte: 32 characters for the
    // login and the password, 255 for the address. Longer parts are cut.
    Uint8 urlLogin[33], urlPassword[33], address[256];
    PstrFrom(urlLogin, t + userOff, userLen, 32);
    PstrFrom(urlPassword, t + passOff, passLen, 32);
    PstrFrom(address, t + hostOff, hostLen, 255);

    // Cleared even when the new link has no path, so that the folder of an earlier link does not
    // open after this login.
    ClearStartupPath();
    if (pathLen > 0) {
        // The path needs its own copy because the converted text goes away when this function
        // returns, while the folder may open much later.
        startupPath = static_cast<Uint8*>(UMemory::NewCopy(t + pathOff, pathLen));
        startupPathLength = pathLen;
    }
    // The server's host text as the connect command stored it, with the port.
    Uint8 current[256];
    // An address of another type is treated as an empty host, since it has no text to compare.
    current[0] = serverAddress.type == kAddressTypeText ? serverAddress.host.length : 0;
    UMemory::Copy(current + 1, serverAddress.host.text, current[0]);
    // The second comparison runs just when the first fails. A current host of "abc" on port 7000
    // is then also tried as "abc:7000".
    bool sameServer = UPString::Compare(current, address) == 0 || [&] {
        // "host:port" in the URL names the same server as "host" with that port.
        Uint8 withPort[256];
        UText::FormatPString(withPort, sizeof(withPort), "%#s:%lu", current, serverPort);
        return UPString::Compare(withPort, address) == 0;
    }();
    // The login must match as well: a link for another account on the same server makes a new
    // connection instead of opening the folder under the wrong one.
    if (IsLoggedIn() && sameServer && UPString::Compare(urlLogin, login) == 0) {
        OpenStartupPath();
        return;
    }
    // Three exclamation marks in place of a password are a request to ask for it and are not
    // passed on as one. The length is tested first, so the comparison stays within the password
    // part.
    if (passLen == 3 && std::memcmp(t + passOff, "!!!", 3) == 0) {
        // The user types the password; the link's folder opens after the login.
        ShowConnectWin(address, urlLogin, nullptr, 1);
        return;
    }
    Connect(address, nullptr, urlLogin, urlPassword, 1, 1);
}

void CMyApplication::DoShowServers()
{
    if (serverList)
        serverList->ShowWindow();
}

void CMyApplication::DoRefreshSelectedTracker(Uint16 modifiers)
{
    if (serverList)
        serverList->RefreshSelected(modifiers);
}

void CMyApplication::ConnectToSelectedServer(Uint8 ask)
{
    Uint8 name[256], address[256], serverLogin[256], serverPassword[256];
    // The four buffers are filled just when a server is selected, so they must not be read after a
    // failure. With nothing selected and no asking, the call does nothing.
    if (!serverList || !serverList->GetSelectedServer(name, address, serverLogin, serverPassword)) {
        if (ask)
            ShowConnectWin(nullptr, nullptr, nullptr, 0);
        return;
    }
    // The server's name is used just by the direct connection; the connect window gets the
    // address, the login and the password.
    if (ask)
        ShowConnectWin(address, serverLogin, serverPassword, 0);
    else
        Connect(address, name, serverLogin, serverPassword, 0, 1);
}

void CMyApplication::InviteToNewChat(Uint32 userID)
{
    // A user id of 0 stands for no user. The task takes an array of ids, so the single one is
    // passed by address with a count of 1.
    if (IsLoggedIn() && userID != 0)
        new CMyInviteNewChatTask(&userID, 1);
}

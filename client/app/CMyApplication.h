// The client's one application object: the connection to the server, the
// running tasks, the timers, the main windows and window lists, the options
// and the helpers of the data files. Everything in the client reaches it
// through gApp. Fields are public: the task, window and data-file parts of
// the client read and write them directly, as the one shared record.
//
// The methods are spread over files by area:
//   CMyApplication.cpp             construction, key bindings, destruction
//   CMyApplicationStartup.cpp      start-up: data file, desktop, fonts, main window
//   CMyApplicationSession.cpp      sessions, transfer connections, keep-alive, reset
//   CMyApplicationTasks.cpp        task array, idle step, reply check
//   CMyApplicationDispatch.cpp     transactions the server sends unasked
//   CMyApplicationMessages.cpp     key, hit, menu and application messages, URLs
//   CMyApplicationErrors.cpp       errors, timers, documents, alerts, access
//   CMyApplicationWindows.cpp      window bookkeeping and toolbar states
//   CMyApplicationUserWindows.cpp  the user and chat windows the dispatchers reach
//   CMyApplicationReplies.cpp      reply services, banner, automatic responses
//   CMyApplicationListings.cpp     listings to their windows and the listing cache
//   CMyApplicationFiles.cpp        opening a file just downloaded
//   CMyApplicationPrivateChat.cpp  joining, declining, subject, leaving
//   CMyApplicationAccounts.cpp     the administrator window and account editors
//   CMyApplicationQuit.cpp         quit and disconnect confirmations, wind-down
//   CMyApplicationData.cpp         the helpers of the data files it holds
//   CMyApplicationDataFiles.cpp    the data files of the "Data" folder
//   commands/                      the user commands, one file per group (see
//                                  docs/client-app.md: the command pattern)
// and, by other parts: preferences, bookmarks and data folder, chat log.
#pragma once

#include "client/app/MyClientIDs.h"
#include "client/app/SMyFontInfo.h"
#include "client/app/TMyWindowField.h"
#include "client/tasks/CMyTaskArray.h"
#include "client/views/MyPickerIcons.h"
#include "framework/base/CApplication.h"
#include "framework/base/CUIServices.h"
#include "framework/base/CPtrList.h"
#include "framework/base/UMemory.h"
#include "framework/net/UTransport.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/URect.h"

class CMyAdminWin;
class CMyApplication;
class CMyBannerToolbarWin;
class CMyCacheList;
class CMyEditUserWin;
class CMyFileDrops;
class CMyFileInfoWin;
class CMyFileWin;
class CMyItemsWin;
class CMyNewsArticTextWin;
class CNZReadList;
class CMyChatInviteWin;
class CMyChatLog;
class CMyNewsReadHistory;
class CMyOldNewsWin;
class CMyPrivateChatWin;
class CMyPrivMsgWin;
class CMyPublicChatWin;
class CMyServerList;
class CMyTask;
class CMyTasksWin;
class CMyUserInfoWin;
class CMyUserListWin;
class CHttpIDList;
class CTextView;
class CScrollerView;
class UFieldData;
class UTransactSession;
class UTransaction;
struct SFileRef;
struct SHitRecord;
struct STimer;
struct SHttpRec;

// The one application object; set by ClientMain right after construction.
extern CMyApplication* gApp;

// The program's main function: start-up, main loop, end. argc/argv go to the
// framework's start-up first (UApplication::StartUp).
int ClientMain();

// A connect request kept until the running transfers complete.
struct SMyPendingConnect {
    Uint8 address[256];
    Uint8 serverName[256];
    Uint8 login[33];
    Uint8 password[33];
    Uint8 keepStartupPath;
};

// The header of the tracker list data ("Build Data", from offset 16 on),
// and whether it was read.
struct SMyBuildData {
    bool wasRead = false;
    Uint8 flag = 0;
    Uint8 autoConnect = 0;
    Uint32 value = 0;
    Uint8 buildName[64] = {};
    Uint8 autoServerName[64] = {};
    Uint8 autoServerAddress[64] = {};
};

// State bits.
enum : Uint8 {
    kStateConnected = 0x01,
    kStateLoggedIn = 0x02,
    kStateOldDownloadsName = 0x08,
};

// Option bits of opt (preferences offset 212) and optMore (753).
enum : Uint8 {
    kOptPrivMsgAtBack = 0x01,
    kOptQueueTransfers = 0x02,
    kOptShowJoinLeave = 0x04,
    kOptSeparateFolderWindows = 0x08,
    kOptToolbarButtonsOnTop = 0x10,
    kOptRefusePrivateMessages = 0x20,
    kOptRefusePrivateChat = 0x40,
    kOptAutomaticResponse = 0x80,

    kOptMoreShowToolTips = 0x01,
    kOptMoreMagneticWindows = 0x02,
    kOptMoreTunnel = 0x04,
};

// Sound bits (preferences offset 180).
enum : Uint32 {
    kSoundBitOn = 1u << 0,
    kSoundBitChat = 1u << 1,
    kSoundBitMsgBoard = 1u << 2,
    kSoundBitTransferDone = 1u << 3,
    kSoundBitPrivateMessage = 1u << 4,
    kSoundBitUserJoined = 1u << 5,
    kSoundBitUserLeft = 1u << 6,
    kSoundBitLoggedIn = 1u << 7,
    kSoundBitError = 1u << 8,
    kSoundBitInvite = 1u << 9,
};

// Layouts of the files and news windows.
enum : Uint8 {
    kLayoutList = 0,
    kLayoutTree = 1,
    kLayoutExplorer = 2,
};

constexpr Uint32 kDefaultServerPort = 5500;
constexpr Uint32 kKeepAlivePeriod = 180000;
constexpr Uint32 kReapPeriod = 500;
constexpr Uint32 kProtocolCode = FourCC("MIRO");
constexpr Uint16 kProtocolVersion = 2;
constexpr Uint32 kDefaultSocksPort = 1080;

// The options of the preferences record held by the application.
struct SMyOptions {
    Uint8 opt = 0;          // kOpt... bits
    Uint8 logMessages = 0;  // "Log Messages"
    Uint8 optMore = 0;      // kOptMore... bits
    Uint8 fileLayout = kLayoutList;
    Uint8 newsLayout = kLayoutList;
    Uint8 dontSaveCookies = 0;
    Uint8 soundFlags[16] = {}; // bit 0 of byte 0: the window-snap sounds
    Uint32 soundBits = 0;
    Uint8 autoResponse[128] = {}; // at most 127 characters
    Uint8 socksAddress[128] = {}; // "SOCKS firewall:", at most 127 characters

    // Layout fields the files, news and administration windows read and save.
    SRect newsCatWinRect, fileWinRect, newsExplWinRect, fileExplWinRect, articleListWinRect, adminWinRect;
    Uint8 fileExplSplit = 0, newsExplSplit1 = 0, newsExplSplit2 = 0, adminSplit = 0;
    Uint8 fileListColumns[2] = {}, fileExplColumns[2] = {}, newsCatColumns[2] = {};
    Uint8 articleTreeColumns[5] = {}, adminColumns[2] = {};
};

class CMyApplication : public CApplication {
public:
    CMyApplication();
    ~CMyApplication() override;

    // ---- Virtual operations of the base ---------------------------------
    void Quit() override;
    void HandleKeyCommand(Uint32 command, const void* keyData) override;
    void HandleError(const SError* error) override;
    void HandleTimer(STimer* timer) override;
    void OpenDocument(SFileRef* ref) override;
    void ShowPreferences() override;
    void HandleViewHit(CWindow* window, const SHitRecord* hit) override;
    void HandleMessage(void* ref, Uint32 id, const void* data, Uint32 dataSize) override;

    // The key bindings installed by the constructor.
    static const SKeyCommand kKeyCommands[35];

    // ---- Start-up and quit ------------------------------------------------
    void Startup();
    // True once nothing runs and neither a modal window nor a drag of this
    // program is up (the desktop's quit waits for neither).
    bool WindDownForQuit();
    // The desktop asks the program to end: it quits at once, its dialogs
    // ended, and saves its state.
    void QuitForDesktop();

    // ---- Connection lifecycle ---------------------------------------------
    UTransactSession* NewSession();
    void ConnectSession();
    void DisposeSession();
    TTransport NewTransferConnection();
    static void OnSessionTraffic(TTransport transport, const void* data, Uint32 count, Uint16 direction);
    void KeepAlive();
    void ResetSession();
    void SavePendingConnect(CPstr address, CPstr serverName, CPstr login, CPstr password, Uint8 keepStartupPath);
    void RunPendingConnect();
    bool IsConnected() const { return (state & kStateConnected) != 0; }

    // ---- Task list and idle step -----------------------------------------
    void AddTask(CMyTask* task, CPstr description);
    void RemoveTask(CMyTask* task);
    bool IsTaskListed(CMyTask* task) const;
    void TaskFinished(CMyTask* task);
    // A waiting task is passed over by the idle step; waking it posts
    // kMsgTransportData so that a step comes.
    void SetTaskWaiting(CMyTask* task, bool waiting);
    void DeleteFinishedTasks();
    void SetTaskProgress(CMyTask* task, Uint32 done, Uint32 total, CPstr text);
    void PostTasksChanged();
    bool IsFirstTransfer(CMyTask* task) const;
    bool IsTrackerListing(Uint16 trackerID) const;
    bool IsFileListPending(const void* path, Uint32 length) const;
    bool IsArticleRequestPending(const void* path, Uint32 length, Uint32 articleID) const;
    // Posts the server's text (field 100); fails 1/1 for a non-zero error code.
    void CheckReply(Uint32 errorCode, UFieldData* fields);
    void Idle();
    void ProcessTasks();
    Uint32 CountTransferTasks() const;
    Uint32 CountServerTasks() const;

    // ---- Transactions the server sends unasked ----------------------------
    void ProcessIncomingTransactions();
    void HandleOldNewsText(UFieldData* fields);
    void HandleServerMessage(UFieldData* fields);
    void HandleChatText(UFieldData* fields);
    void HandleAgreement(UFieldData* fields);
    void HandleDisconnectMessage(UFieldData* fields);
    void HandleChatInvite(UFieldData* fields);
    void HandleUserJoinedChat(UFieldData* fields);
    void HandleUserLeftChat(UFieldData* fields);
    void HandleChatSubject(UFieldData* fields);
    void HandleServerBanner(UFieldData* fields);
    void HandleQueuePosition(UFieldData* fields);
    void HandleUserChanged(UFieldData* fields);
    void HandleUserLeft(UFieldData* fields);
    // Null fields (the login task for old servers): only the updates.
    void SetUserAccess(UFieldData* fields);
    void HandleAdminMessage(UFieldData* fields);
    // The login task calls this when it has finished (or failed): an
    // agreement that came before the login reply is acted on now.
    void LoginFinished();

    // ---- Commands, messages and URLs --------------------------------------
    void HandleMenuCommand(Int16 menu, Int16 item);
    void PostEditingKey(Int16 item);
    void OpenURL(const void* text, Uint32 length);
    void DoShowServers();
    void DoRefreshSelectedTracker(Uint16 modifiers);
    void ConnectToSelectedServer(Uint8 ask);
    void InviteToNewChat(Uint32 userID);

    // Chat lines typed into an entry field, sent as one-way 105 (an emote
    // line with field 109 = 1; a private chat's with its id in 114).
    void DoSendPublicChat(bool emote);
    void DoSendPrivateChat(CMyPrivateChatWin* window, bool emote);

    // Private chats (one-way 114, 116 and 120; joining runs a task). Each
    // takes the window that reported the hit; null is ignored. Joining and
    // declining delete the invitation, leaving deletes the chat window.
    void DoJoinChat(CMyChatInviteWin* invite);
    void DoDeclineChat(CMyChatInviteWin* invite);
    // Asks for the subject in the modal dialog; sends it only when logged in.
    void DoSetChatSubject(CMyPrivateChatWin* window);
    void LeaveChat(CMyPrivateChatWin* window);
    // Private Chat, Private Message, Get Client Info on the window's current
    // user; false when the window shows no users.
    bool DoUserWinCommand(CWindow* window, Uint32 command);
    // A user dropped on a private chat's list (hit 1038, kind 4).
    void InviteDroppedUser(const SHitRecord& hit);

    // Single accounts in the editor: New (Ctrl-M), Open (Ctrl-O, 352), and
    // the editor's Save (350/353), Cancel and Delete (351).
    void DoNewAccount();
    void DoOpenAccount();
    void DoSaveAccount(CMyEditUserWin* editor);
    void DoCloseAccountWin(CMyEditUserWin* editor);
    void DoDeleteAccount(CMyEditUserWin* editor);

    // The administrator window: opened (Ctrl-L, 348), its New, Open,
    // Delete, Save (349), Revert and Close; the reply of 349.
    void DoAdministerAccounts();
    void DoAdminNewAccount();
    void DoAdminOpenAccount();
    void DoAdminDeleteAccounts();
    void DoSaveAccounts();
    void DoRevertAccounts();
    void DoCloseAdminWin();
    void AccountListSaved(bool accepted, bool closing);

    // The hidden commands (Ctrl-F12): statistics, icons, the leech rating.
    void DoSecretWin();

    // Texts typed in a modal window: a broadcast (355), a board post (103).
    void DoBroadcast();
    void DoPostMsgBoard();
    // The board window of this connection, made and fetched (101) once.
    void DoShowMsgBoard();
    // The Options window over the current settings; true after "Save".
    bool DoOptions();

    // Connection commands.
    void Connect(CPstr address, CPstr serverName, CPstr login, CPstr password, Uint8 keepStartupPath, Uint8 ask);
    void Disconnect();
    void ShowConnectWin(CPstr address, CPstr login, CPstr password, Uint8 flag);
    // The banner in a server information window (1045, Ctrl+I); the current
    // server saved as a bookmark (1046, Ctrl+D); a bookmark written and the
    // Servers window's bookmarks scanned again.
    void DoShowServerInfo();
    void DoSaveBookmark();
    void WriteBookmark(const SFileRef* file, CPstr address, CPstr login, CPstr password);
    void DoShowAgreement();
    void ClearBannerIfAny();
    // The About window until it is clicked (hit 1013, message 1110).
    void DoShowAbout();
    // The tasks window's Kill Task and Begin Task.
    void DoKillSelectedTask();
    void DoStartSelectedTask();
    // Private messages: a new one (108) to a user, a reply from a received
    // window, the notice that takes over an undelivered text, F9, and the
    // display of a delivered one (104).
    void DoSendPrivateMessage(Uint16 userID, CPstr name);
    void DoReplyPrivateMessage(CMyPrivMsgWin* received);
    void ShowCouldNotSendWin(CPstr name, SHandle text);
    void DoShowFirstPrivMsgWin();
    void ReceivePrivateMessage(UFieldData* fields);
    // Another online user: disconnected (110; Alt asks 149 and bans,
    // Control asks 151 and sends a message), their client information (303),
    // their account opened from their information window (352).
    void DoDisconnectUser(Uint16 modifiers);
    void DoDisconnectShownUser(CMyUserInfoWin* window, Uint16 modifiers);
    void DoGetClientInfo(Uint16 userID, CPstr userName);
    void DoRefreshClientInfo(CMyUserInfoWin* window);
    void DoOpenUserAccount(CMyUserInfoWin* window);
    // A file window's item fetched: previewed (1099; a download opened when
    // done for a type that cannot be shown), downloaded (1100) or resumed.
    // path: the server folder's path list (null and 0 for the root).
    void DoViewFile(CPstr name, const void* path, Uint32 pathSize, Uint32 type, Uint32 creator, Uint16 modifiers);
    void DoDownload(CPstr name, const void* path, Uint32 pathSize, Uint32 type, bool isFolder, Uint16 modifiers);
    // A server item dragged into another folder (moved; Ctrl+Alt an alias),
    // deleted after its question, or a folder listed again (its parent's
    // listing when the folder is gone).
    void DoMoveOrAliasFile(CWindow* window, Uint16 modifiers, CPstr name, const void* path, Uint32 pathSize,
                           const void* destPath, Uint32 destPathSize);
    void DoDeleteFile(CPstr name, const void* path, Uint32 pathSize, bool isFolder);
    void DoRequestFileList(const void* path, Uint32 pathSize);
    // The main windows brought forward (public chat, tasks, online users),
    // the root files and news windows opened or raised; the public chat's
    // text emptied (the Public Chat command with Alt).
    void DoShowPublicChat();
    void DoClearPublicChat();
    void DoShowTasks();
    void DoShowUsers();
    void DoShowFiles();
    void DoShowNews();
    // A window closed by its kind (the close box, Ctrl+W, Alt+F4): hidden,
    // destroyed, asked first or passed to its controller; and every files
    // or news window closed, the layout of their kind kept.
    void DoCloseWindow(CWindow* window);
    void DoCloseAllFileWins();
    // At the end of a connection a composer holding text stays open with
    // it; otherwise (the options) it is asked first and kept on Cancel.
    void DoCloseAllNewsWins(bool connectionEnded = false);
    // A news category window's item deleted after its question (bundles and
    // categories each by their own right), a category or bundle created.
    void DoDeleteNewsItem(CWindow* window, CPstr name, const void* path, Uint32 pathSize, Uint16 type);
    void DoNewNewsCategory(CWindow* window, const void* path, Uint32 pathSize);
    void DoNewNewsBundle(CWindow* window, const void* path, Uint32 pathSize);
    // A file window's folder navigation (the same window or a new one, as
    // Alt and "Browse folders using a separate window" say), a new folder,
    // an item's information asked for (206) and saved (207).
    void DoOpenFolderWin(CMyItemsWin* window, CPstr folderName, const void* parentPath, Uint32 parentSize,
                         Uint16 modifiers);
    void DoOpenParentFolderWin(CMyItemsWin* window, Uint16 modifiers);
    void DoNewFolder(CWindow* window, const void* path, Uint32 pathSize);
    void DoGetFileInfo(CWindow* window, CPstr name, const void* path, Uint32 pathSize);
    void DoSaveFileInfo(CMyFileInfoWin* window);
    // Local files into a server folder: one chosen in the open dialog, or
    // the files a file window's drop holds; a partial upload is resumed
    // after its question. The folder is listed first when not cached.
    void DoUploadFile(CWindow* window, const void* path, Uint32 pathSize, Uint16 modifiers);
    void DoUploadItems(CWindow* window, CMyFileDrops* drops, const void* path, Uint32 pathSize);
    // Through the news tree: an item of a bundle's listing opened (a bundle
    // in place or in a new window, a category in its article list), up one
    // level from a category or article list window, the listings again.
    void DoOpenNewsWin(CMyItemsWin* source, CPstr name, const void* path, Uint32 pathSize, Uint16 type,
                       const Uint8* categoryID, Uint16 modifiers);
    void DoOpenParentNewsWin(CMyItemsWin* window, Uint16 modifiers);
    void DoOpenArticleListParent(CMyItemsWin* window);
    void DoRequestNewsCategoryList(const void* path, Uint32 pathSize);
    void DoRequestArticleList(const void* path, Uint32 pathSize);
    // Asks whether alone or with its replies, then deletes the article.
    void DoDeleteArticle(CWindow* from, const Uint8* path, Uint32 size, Uint32 articleID, CPstr title);
    // A toolbar button, key or view hit of a news category or article list
    // window; false when the window is none or the command is not one of them.
    bool DoNewsWindowCommand(CWindow* window, Uint32 command, Uint16 modifiers);
    // Single articles. The path blocks handed over are the command's to
    // free; position: the caller's content rectangle in screen pixels.
    // An article in its reader (fronted when open) and its text asked for.
    void DoOpenArticle(void* path, Uint32 pathSize, Uint32 pathSum, Uint32 articleID, CPstr title,
                       CNZReadList* readList, const SRect& position);
    // The text asked for a pane that shows it (the caller's path).
    void DoRequestArticle(const void* path, Uint32 pathSize, Uint32 articleID, CPstr title);
    // An empty composer for a new thread, or for a reply ("Re: " titles).
    void DoNewArticle(void* path, Uint32 pathSize, Uint32 pathSum, CNZReadList* readList, const SRect& position);
    void DoReplyArticle(void* path, Uint32 pathSize, Uint32 pathSum, Uint32 articleID, CPstr title,
                        CNZReadList* readList);
    // The composer's window title follows its Title field.
    void DoUpdateArticleTitle(CMyNewsArticTextWin* window);
    // The composer sent (410): hidden until the reply, destroyed when the
    // server took it, shown again with its text when it did not.
    void DoPostArticle(CMyNewsArticTextWin* window);
    // A reader moved to a neighbour of its article: in place, or with Alt
    // in a new reader; a target already open comes to the front.
    void DoOpenParentArticle(CMyNewsArticTextWin* window, Uint16 modifiers);
    void DoOpenFirstReplyArticle(CMyNewsArticTextWin* window, Uint16 modifiers);
    void DoOpenPrevArticle(CMyNewsArticTextWin* window, Uint16 modifiers);
    void DoOpenNextArticle(CMyNewsArticTextWin* window, Uint16 modifiers);
    void OpenRelatedArticle(CMyNewsArticTextWin* window, Uint32 targetID, Uint32 command, Uint16 modifiers);
    // Go Back from an article: its category's article list.
    void DoOpenArticleTextParent(CMyNewsArticTextWin* window);
    // A button, key or view hit of an article text window (hitType: the
    // hit's kind, kHitAction for keys); false when it is not one of them.
    bool DoArticleWindowCommand(CWindow* window, Uint32 command, Uint16 modifiers, Uint32 hitType);
    // A news URL's bundle after login: its window found or made and shown
    // with the listing, the named item selected and opened.
    void ShowStartupNews(const void* path, Uint32 size, CPstr itemName, UFieldData* listing);
    // Quit and disconnect confirmations: true when the caller may go on now.
    bool ConfirmDisconnect(Uint8* outWantsLater);
    bool ConfirmQuit();
    void DisconnectWhenComplete();
    void QuitWhenComplete();

    // ---- Errors, timers, alerts, access -----------------------------------
    bool IsLoggedIn() const { return (state & (kStateConnected | kStateLoggedIn)) == (kStateConnected | kStateLoggedIn); }
    Uint16 GetServerVersion() const { return serverVersion; }
    bool HasAccess(Uint32 n) const;
    bool HasFileAccess(Uint32 n) const { return HasAccess(n); }
    bool HasNewsAccess(Uint32 n) const { return HasAccess(n); }
    void ShowAlert(CPstr title, CPstr message, Int16 kind, Int16 sound);
    void ShowTextAlert(CPstr title, const void* message, Uint16 length, Int16 kind, Int16 sound, Uint8 flag);
    // UAlert::RunResource, or stderr without alert services.
    Int16 RunAlertResource(Int16 id, CPstr parameter);
    // The same for a layout of two text arguments.
    Int16 RunAlertResource(Int16 id, CPstr first, CPstr second);
    // Plays sound id when its bit of the sound bits is set.
    void PlaySound(Uint32 soundID, Uint32 soundBit);

    // ---- Windows and toolbar states ---------------------------------------
    // Makes the toolbar once, at the stored rectangle when it is valid, keeps
    // it on the work area, writes the bounds back and shows it.
    void OpenToolbarWindow(SRect& ioRect);
    // Makes the hidden Tasks window once, placed as the stored rectangle says.
    void OpenTasksWindow(const SRect& stored, bool show);
    // Makes the hidden public chat and Online Users windows once, placed
    // and shown as the stored window state says.
    void OpenChatWindows(const struct SMyPrefs& windows);
    void SetServerName(CPstr name);
    void HideWindowsWhileMinimised();
    void RestoreHiddenWindows();
    void UpdateToolbarDisconnected();
    void UpdateToolbarConnecting();
    void UpdateToolbarLoggedIn();
    void SetUserList(UFieldData* reply);
    CMyUserInfoWin* FindUserInfoWin(Uint16 userID) const;
    void ShowUserInfo(Uint16 userID, CPstr userName, UFieldData* reply);
    // The administrator window with the reply of 348 (nothing when it is open).
    void ShowAccountList(UFieldData* reply);
    // A new account editor with the reply of 352.
    void ShowAccount(UFieldData* reply);
    void SetChatFonts(const SMyFontInfo& publicFont, const SMyFontInfo& privateFont);
    void SetNewsFont(const SMyFontInfo& font);
    void SetViewFileFont(const SMyFontInfo& font);
    void ReapViewWindows();
    void SaveFileWinLayout();
    void SaveNewsCategoryWinLayout();
    void SaveArticleListWinLayout();
    // Listings to the windows that show their path and to the listing cache
    // (which takes over the list's data).
    void SetFileList(const void* path, Uint32 size, UFieldData* listing);
    void SetNewsCategoryList(const void* path, Uint32 size, UFieldData* listing);
    void SetArticleList(const void* path, Uint32 size, UFieldData* listing);
    void SetArticleText(const void* path, Uint32 size, Uint32 articleID, UFieldData* article);
    // The article list windows (and explorers) of the category select the
    // article; or move a selection of oldID to newID.
    void SelectArticleInLists(const void* path, Uint32 size, Uint32 sum, Uint32 articleID);
    void MoveArticleSelection(const void* path, Uint32 size, Uint32 sum, Uint32 oldID, Uint32 newID);
    // A refused listing of path: the window showing it says the server's text.
    void FileListRefused(const void* path, Uint32 size, UFieldData* reply);
    // A start-up URL's folder or bundle, with the item to fetch or open in it.
    void ShowStartupListing(bool news, const void* path, Uint32 size, CPstr itemName, UFieldData* listing);
    // Open Download Folder: the downloads folder in the desktop's file manager.
    void DoOpenDownloadFolder();
    // Opens a file of the downloads folder with the desktop; false when
    // there is no such file or nothing could open it.
    bool OpenDownloadedFile(CPstr name);
    // The same for the file a download wrote (a file, by its own path).
    bool OpenDownloadedFile(const SFileRef* file);
    CMyPrivateChatWin* FindPrivateChatWin(Uint32 chatID) const;
    // Appends to a chat text, scrolled to the bottom unless the text holds
    // the focus. With dropLeadingCR a first CR is dropped while the text is
    // empty (private chats and public chat lines; not notices in public chat).
    static void AppendChatText(CTextView* text, CScrollerView* scroller, const void* data, Uint32 length,
                               bool growToFullHeight, bool dropLeadingCR = true);
    // The status line of the toolbar, when there is one.
    void RefreshStatusText();

    // ---- Reply services, banner, automatic responses ----------------------
    UFieldData* AddUserInfoFields(UFieldData* list);
    void FormatTransferStatus(Uint32 done, Uint32 total, Uint32 bytesPerSecond, Uint32 secondsLeft, Pstr out);
    void PostServerText(UFieldData* reply, CPstr prefix, Uint8 withIcon);
    bool CopyFieldToHandle(UFieldData* reply, Uint16 fieldID, SHandle& ioHandle);
    void SetBanner(const void* data, Uint32 length, Uint32 kind, CPstr address, CPstr link);
    void ClearBanner();
    void PrepareHttpRequest(SHttpRec* http, CPstr referrer, CPstr extraHeader, bool useProductHeaders);
    bool AutoReplyToPrivateMessage(Uint16 userID, bool replyAllowed);
    bool AutoReplyToChatInvite(Uint16 userID);
    void OpenStartupPath();
    void ClearStartupPath();

    // ---- Data files (preferences, bookmarks, data folder) -----------------
    void WritePrefs();
    void ReadPrefs(void* ioRecord784);
    void OpenDataFile();
    void ReadBuildData();
    void ClearDefaultTrackers();
    SFileRef* OpenNewsHistory();
    void LoadCookies();
    void SaveCookies();
    SFileRef* GetDownloadsFolder();
    bool FindPartialDownload(SFileRef*& ioRef, bool isFolder);

    // ---- Fields -------------------------------------------------------------
    Uint32 uploadedBytes = 0;
    Uint32 downloadedBytes = 0;
    Uint32 connectedSeconds = 0;
    Uint32 chatBytes = 0;
    Uint32 connectStartTime = 0;     // framework seconds at login; 0 when not connected
    Uint32 serverPort = 0;
    STransportAddress serverAddress{};
    STransportAddress firewallAddress{};
    SMyPendingConnect pendingConnect{};
    Uint8 userName[32] = {};
    Uint8 login[33] = {};
    Uint8 password[33] = {};
    Uint8 serverName[32] = {};
    UTransactSession* session = nullptr;
    CMyTaskArray tasks;              // creation order
    Uint8* startupPath = nullptr;
    Uint32 startupPathLength = 0;
    Uint8 noAgreement = 0;           // the server has no agreement to show
    Uint8 agreementShown = 0;        // this session's agreement was acted on
    SHandle agreementText = nullptr;
    SHandle bannerData = nullptr;
    Uint32 bannerKind = 0;           // 'URL ', 'JPEG', 'GIFf', 'BMP ', 'PICT' or 0
    Uint8 bannerAddress[256] = {};
    Uint8 bannerLink[256] = {};
    Uint16 activeTasks = 0;
    Uint16 queuedTasks = 0;
    STimer* quitTimer = nullptr;
    bool desktopQuit = false;        // the desktop asked to end: nothing is waited for but tasks
    STimer* reapTimer = nullptr;
    STimer* viewWindowTimer = nullptr;
    STimer* keepAliveTimer = nullptr;
    Uint16 iconID = MyPickerIcons::kDefaultIcon;
    Uint16 serverVersion = 0;
    Uint8 state = 0;                 // kState... bits
    SMyOptions options;
    SMyFontInfo publicChatFont, privateChatFont, newsFont, viewFileFont;
    SMyBuildData buildData;
    CPtrList defaultTrackers;        // 128-byte blocks: name[64], address[64]
    Uint8 accessBits[8] = {};
    Uint8 reservedText1[32] = {};
    Uint8 reservedText2[32] = {};

    // An agreement received before the login reply, acted on by LoginFinished.
    SHandle deferredAgreement = nullptr;

    // Windows (null while there is none). A window's destruction clears
    // the field that holds it and takes it off its list (ForgetWindow).
    TMyWindowField<CWindow> mainWindow;
    CPtrList hiddenWindows;          // CWindow*
    TMyWindowField<CWindow> aboutWindow;
    TMyWindowField<CMyOldNewsWin> msgBoardWindow;
    TMyWindowField<CMyPublicChatWin> publicChatWindow;
    TMyWindowField<CMyTasksWin> tasksWindow;
    TMyWindowField<CMyUserListWin> userListWindow;
    TMyWindowField<CMyAdminWin> adminWindow;
    CMyServerList* serverList = nullptr;  // the servers window's controller
    TMyWindowField<CMyBannerToolbarWin> toolbarWindow;
    CPtrList userInfoWindows;        // CWindow* of the CMyUserInfoWin made here
    CPtrList fileWinList;            // CMyItemsWin* of every file window, creation order
    TMyWindowField<CWindow> agreementWindow; // while the agreement waits for its answer
    bool aboutShowing = false;

    // Helpers of the data files (owned).
    CMyCacheList* cacheList = nullptr;
    CHttpIDList* httpIDList = nullptr;
    CMyNewsReadHistory* newsHistory = nullptr;
    CMyChatLog* chatLog = nullptr;

    // A line for the chat log, when logging is on; emptying the listing cache.
    void AddChatLogEntry(CPstr kind, CPstr sender, const void* text, Uint32 length);
    void ClearCacheList();
    // Writes the news read history; a failure is shown, the file keeps what it held.
    void FlushNewsHistory();

    // What every window's destruction tells the application.
    void ForgetWindow(CWindow* window);

private:
    static void WindowGone(void* object, CWindow* window);
    void SendChatLine(CTextView* entry, bool privateChat, Uint32 chatID, bool emote);
    void CreateDataHelpers();
    void DisposeDataHelpers();
    bool HandleAgreementNow(UFieldData* fields);
    void DeleteServerWindows();
    void AppendPublicChat(const void* data, Uint32 length);
    void AppendDisconnectedAt();
    void CloseAdminWin();
};

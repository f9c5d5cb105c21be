// The application's data files in the "Data" folder: the resource data file,
// the tracker list data, the preferences, the cookies and the news read
// history, through the data-file classes.
#include "client/app/CMyApplication.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"

#include "client/app/CHttpIDList.h"
#include "client/app/CMyBuildData.h"
#include "client/app/CMyChatLog.h"
#include "client/app/CMyPrefsFile.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/base/URez.h"
#include "framework/base/USound.h"
#include "framework/net/UTransport.h"

namespace {

// Moves settings between the running application and its data files. Reading goes through an
// SMyPrefs record: CollectPrefs fills it with the current values, the file overwrites what it
// holds, and ApplyPrefs copies the result back. Writing starts from the stored record and lays the
// current values over it, so that what the application does not hold survives. ReadBuildData must
// come before ReadPrefs, which decides on the automatic connection from buildData. The resource
// file is held in one shared pointer and closed by an exit procedure.
SRezFile* gDataFile = nullptr;

void CloseDataFile()
{
    URez::Close(gDataFile);
    gDataFile = nullptr;
}

// ToPrefs and FromPrefs are exact opposites and copy field by field, so the file's rectangle type
// and the application's need not share a layout.
SMyPrefsRect ToPrefs(const SRect& r)
{
    SMyPrefsRect out;
    out.left = r.left, out.top = r.top, out.right = r.right, out.bottom = r.bottom;
    return out;
}

SRect FromPrefs(const SMyPrefsRect& r)
{
    SRect out;
    out.left = r.left, out.top = r.top, out.right = r.right, out.bottom = r.bottom;
    return out;
}

// Both arrays must have the same length N. A size changed on one side only stops the build instead
// of overrunning a buffer.
template <size_t N>
void CopyBytes(Uint8 (&to)[N], const Uint8 (&from)[N])
{
    UMemory::Copy(to, from, N);
}

} // namespace

void CMyApplication::OpenDataFile()
{
    // Once the file is open, further calls do nothing, so the exit procedure is added a single
    // time. After a failed open the pointer stays null and a later call tries again.
    if (gDataFile)
        return;
    gDataFile = UMyDataFolder::OpenDataFile();
    if (gDataFile)
        UApplication::AddExitProc(&CloseDataFile);
}

void CMyApplication::ReadBuildData()
{
    CMyBuildData data;
    data.Read();
    buildData.wasRead = data.WasRead();
    buildData.flag = data.GetFlag();
    buildData.autoConnect = data.IsAutoConnect() ? 1 : 0;
    buildData.value = data.GetValue();
    // The three names are copied as whole 64-byte fields, length byte included.
    UMemory::Copy(buildData.buildName, data.GetBuildName(), 64);
    UMemory::Copy(buildData.autoServerName, data.GetAutoConnectName(), 64);
    UMemory::Copy(buildData.autoServerAddress, data.GetAutoConnectAddress(), 64);
    // The old entries are disposed of first, so reading again neither leaks them nor mixes them
    // with the new ones.
    ClearDefaultTrackers();
    data.TakeTrackers(defaultTrackers);
}

void CMyApplication::ClearDefaultTrackers()
{
    // The list counts from 1, so GetCount() is the index of the last item. Taking items from the
    // end leaves the others where they are.
    while (defaultTrackers.GetCount() > 0)
        UMemory::Dispose(defaultTrackers.RemoveItemAt(defaultTrackers.GetCount()));
}

namespace {

// The application's fields into the file class's record of them.
void CollectPrefs(const CMyApplication& app, SMyPrefs& p)
{
    const SMyOptions& o = app.options;
    p.newsCatRect = ToPrefs(o.newsCatWinRect);
    p.filesRect = ToPrefs(o.fileWinRect);
    p.newsExplorerRect = ToPrefs(o.newsExplWinRect);
    p.filesExplorerRect = ToPrefs(o.fileExplWinRect);
    p.articleListRect = ToPrefs(o.articleListWinRect);
    p.adminRect = ToPrefs(o.adminWinRect);
    p.adminSplit = o.adminSplit;
    CopyBytes(p.adminColumns, o.adminColumns);
    p.filesExplorerSplit = o.fileExplSplit;
    p.newsExplorerSplit1 = o.newsExplSplit1;
    p.newsExplorerSplit2 = o.newsExplSplit2;
    CopyBytes(p.filesColumns, o.fileListColumns);
    CopyBytes(p.filesExplorerColumns, o.fileExplColumns);
    CopyBytes(p.newsCatColumns, o.newsCatColumns);
    CopyBytes(p.articleColumns, o.articleTreeColumns);
    CopyBytes(p.soundFlags, o.soundFlags);
    p.soundBits = o.soundBits;
    p.iconID = app.iconID;
    p.uploadedBytes = app.uploadedBytes;
    p.downloadedBytes = app.downloadedBytes;
    p.connectedSeconds = app.connectedSeconds;
    p.chatBytes = app.chatBytes;
    p.options1 = o.opt;
    // Only the log bit is replaced; the other bits of options2 stay as the record had them. If the
    // log bit were 0x01, 0x84 with logging on would become 0x85. The cookie bit in options4 is
    // handled the same way.
    p.options2 = Uint8((p.options2 & ~kPrefsOptLogMessages) | (o.logMessages ? kPrefsOptLogMessages : 0));
    p.options3 = o.optMore;
    p.options4 = Uint8((p.options4 & ~kPrefsOptDontSaveCookies) | (o.dontSaveCookies ? kPrefsOptDontSaveCookies : 0));
    p.filesLayout = o.fileLayout;
    p.newsLayout = o.newsLayout;
    CopyBytes(p.autoResponse, o.autoResponse);
    CopyBytes(p.userName, app.userName);
    CopyBytes(p.socksAddress, o.socksAddress);
    CopyBytes(p.reserved1, app.reservedText1);
    CopyBytes(p.reserved2, app.reservedText2);
    p.fonts[kPrefsFontPublicChat] = app.publicChatFont;
    p.fonts[kPrefsFontPrivateChat] = app.privateChatFont;
    p.fonts[kPrefsFontNews] = app.newsFont;
    p.fonts[kPrefsFontViewText] = app.viewFileFont;
}

// The main windows that exist: shown or not, and where.
void CollectWindowPlaces(const CMyApplication& app, SMyPrefs& p)
{
    auto take = [&p](CWindow* w, Uint8 bit, SMyPrefsRect& rect) {
        // A window that does not exist leaves its bit and rectangle untouched, so the place read
        // from the file is written back unchanged.
        if (!w)
            return;
        // A hidden window clears its bit but still stores its bounds.
        p.windowBits = Uint8(w->IsVisible() ? (p.windowBits | bit) : (p.windowBits & ~bit));
        SRect r;
        w->GetBounds(r);
        rect = ToPrefs(r);
    };
    take(app.toolbarWindow, kPrefsToolbarShown, p.toolbarRect);
    take(app.tasksWindow, kPrefsTasksShown, p.tasksRect);
    take(app.publicChatWindow, kPrefsPublicChatShown, p.publicChatRect);
    take(app.userListWindow, kPrefsUsersShown, p.usersRect);
    if (app.userListWindow)
        if (CMyUserListView* list = app.userListWindow->GetUserList())
            list->GetColumnPercents(p.usersColumns[0], p.usersColumns[1]);
}

// The mirror of CollectPrefs: a setting added to one must be added to the other, or it is lost on
// reading or on writing. The places of the main windows are not applied here.
void ApplyPrefs(const SMyPrefs& p, CMyApplication& app)
{
    SMyOptions& o = app.options;
    o.newsCatWinRect = FromPrefs(p.newsCatRect);
    o.fileWinRect = FromPrefs(p.filesRect);
    o.newsExplWinRect = FromPrefs(p.newsExplorerRect);
    o.fileExplWinRect = FromPrefs(p.filesExplorerRect);
    o.articleListWinRect = FromPrefs(p.articleListRect);
    o.adminWinRect = FromPrefs(p.adminRect);
    o.adminSplit = p.adminSplit;
    CopyBytes(o.adminColumns, p.adminColumns);
    o.fileExplSplit = p.filesExplorerSplit;
    o.newsExplSplit1 = p.newsExplorerSplit1;
    o.newsExplSplit2 = p.newsExplorerSplit2;
    CopyBytes(o.fileListColumns, p.filesColumns);
    CopyBytes(o.fileExplColumns, p.filesExplorerColumns);
    CopyBytes(o.newsCatColumns, p.newsCatColumns);
    CopyBytes(o.articleTreeColumns, p.articleColumns);
    CopyBytes(o.soundFlags, p.soundFlags);
    o.soundBits = p.soundBits;
    app.iconID = p.iconID;
    app.uploadedBytes = p.uploadedBytes;
    app.downloadedBytes = p.downloadedBytes;
    app.connectedSeconds = p.connectedSeconds;
    app.chatBytes = p.chatBytes;
    o.opt = p.options1;
    o.logMessages = (p.options2 & kPrefsOptLogMessages) ? 1 : 0;
    o.optMore = p.options3;
    o.dontSaveCookies = (p.options4 & kPrefsOptDontSaveCookies) ? 1 : 0;
    o.fileLayout = p.filesLayout;
    o.newsLayout = p.newsLayout;
    CopyBytes(o.autoResponse, p.autoResponse);
    CopyBytes(app.userName, p.userName);
    CopyBytes(o.socksAddress, p.socksAddress);
    CopyBytes(app.reservedText1, p.reserved1);
    CopyBytes(app.reservedText2, p.reserved2);
    app.publicChatFont = p.fonts[kPrefsFontPublicChat];
    app.privateChatFont = p.fonts[kPrefsFontPrivateChat];
    app.newsFont = p.fonts[kPrefsFontNews];
    app.viewFileFont = p.fonts[kPrefsFontViewText];
}

// Sessions and transfers go through the firewall whenever its host text is
// non-empty; a text with a colon names its own port (port 0: from the text).
void SetFirewall(CMyApplication& app)
{
    const Uint8* text = app.options.socksAddress;
    // Byte 0 is the length of the text, and at most 127 characters of it are used.
    Uint8 n = text[0] > 127 ? 127 : text[0];
    app.firewallAddress = STransportAddress{};
    app.firewallAddress.type = kAddressTypeText;
    // "proxy:1081" gives port 0, so the port is taken from the text; "proxy" gives
    // kDefaultSocksPort. The colon stays in the host text in the first case.
    app.firewallAddress.port = UMemory::SearchByte(':', text + 1, n) ? 0 : Uint16(kDefaultSocksPort);
    app.firewallAddress.host.length = n;
    UMemory::Copy(app.firewallAddress.host.text, text + 1, n);
}

// The chat log follows "Log Messages". A log that cannot be opened or closed
// is told as a line it cannot take is; one that cannot be opened turns the
// option off, so that the Options and the preferences written next say that
// nothing is logged.
void SwitchChatLog(CMyApplication& app)
{
    if (!app.chatLog)
        return;
    const bool on = app.options.logMessages != 0;
    try {
        app.chatLog->SetEnabled(on);
    } catch (const SError& error) {
        if (on)
            app.options.logMessages = 0;
        app.HandleError(&error);
    }
}

// The hooks hold the bare list pointer, so they must not be used after the list is deleted. Both
// callers keep them as locals for a single read or write.
SMyPrefsTrackerHooks TrackerHooks(CMyServerList* list)
{
    SMyPrefsTrackerHooks hooks;
    if (!list)
        return hooks;
    hooks.writeTrackers = [list](SFileRef* file, Uint32 offset) { return list->WriteTrackers(file, offset); };
    hooks.readTrackers = [list](SFileRef* file, Uint32 offset, Uint16 column1, Uint16 column2) {
        return list->ReadTrackers(file, offset, column1, column2);
    };
    hooks.addDefaultTrackers = [list] { list->AddDefaultTrackers(); };
    return hooks;
}

} // namespace

void CMyApplication::ReadPrefs(void* ioRecord784)
{
    // What the file does not set (all of it when the file is unusable, but
    // for the defaults of an unusable file) keeps the application's values.
    SMyPrefs p;
    CollectPrefs(*this, p);
    const SMyPrefsTrackerHooks hooks = TrackerHooks(serverList);
    // Without a server list no hooks are passed at all, rather than a set of empty functions.
    bool taken = CMyPrefsFile::Read(p, static_cast<Uint8*>(ioRecord784), httpIDList, serverList ? &hooks : nullptr);
    ApplyPrefs(p, *this);
    // The firewall address is derived from the options, so it is rebuilt after ApplyPrefs, even
    // when the file was not taken.
    SetFirewall(*this);

    // The values are already applied at this point. What is skipped is switching the log, sound
    // and tool tips to match them, and the automatic connection.
    if (!taken) {
        UApplication::PostMessage(kMsgNoOp, nullptr, 0, -20);
        return;
    }
    SwitchChatLog(*this);
    USound::SetEnabled((options.soundBits & kSoundBitOn) != 0);
    CUIServices::Get().SetToolTipsEnabled((options.optMore & kOptMoreShowToolTips) != 0);
    // The magnetic windows and snap sound options stay in the options for the
    // windows to read.

    if (buildData.wasRead && buildData.autoConnect && buildData.autoServerAddress[0] > 0)
        UApplication::PostMessage(kMsgAutoConnect, nullptr, 0, -20);
}

void CMyApplication::WritePrefs()
{
    // the families' representatives keep their layouts first
    SaveFileWinLayout();
    SaveArticleListWinLayout();
    SaveNewsCategoryWinLayout();
    SMyPrefs p;
    // The main windows' places are written back as the file holds them.
    Uint8 record[CMyPrefsFile::kRecordSize] = {};
    // Fills p with what is stored, so that fields and bits the application does not collect are
    // kept. The null arguments keep this read from touching the ID list or the tracker list in
    // memory, which are about to be written.
    CMyPrefsFile::Read(p, record, nullptr, nullptr);

    // the sound switch is the truth about sound being on
    if (USound::IsEnabled())
        options.soundBits |= kSoundBitOn;
    else
        options.soundBits &= ~kSoundBitOn;
    // Must come before CollectPrefs: if the log cannot be opened, logMessages is cleared here, and
    // the record has to carry the cleared value.
    SwitchChatLog(*this);
    CollectPrefs(*this, p);
    if (serverList)
        serverList->GetColumnWidths(p.serverColumn1, p.serverColumn2);
    // Comes after the read above, since it overwrites the stored places only for windows that
    // exist now.
    CollectWindowPlaces(*this, p);
    const SMyPrefsTrackerHooks hooks = TrackerHooks(serverList);
    CMyPrefsFile::Write(p, httpIDList, serverList ? &hooks : nullptr);
}

void CMyApplication::LoadCookies()
{
    UMyDataFolder::LoadCookies();
}

void CMyApplication::SaveCookies()
{
    // The option is passed along rather than tested here, so the call is made even when cookies
    // are not to be saved.
    UMyDataFolder::SaveCookies(options.dontSaveCookies != 0);
}

SFileRef* CMyApplication::OpenNewsHistory()
{
    return UMyDataFolder::NewNewsHistoryRef();
}

SFileRef* CMyApplication::GetDownloadsFolder()
{
    bool older = false;
    SFileRef* folder = UMyDataFolder::GetDownloadsFolder(&older);
    // The bit is only ever set here; a later call that finds no older folder does not clear it.
    if (older)
        state |= kStateOldDownloadsName;
    return folder;
}

// The pointer is passed by reference, so the search can put another file reference in the caller's
// variable.
bool CMyApplication::FindPartialDownload(SFileRef*& ioRef, bool isFolder)
{
    return UMyDataFolder::FindPartialDownload(ioRef, isFolder);
}

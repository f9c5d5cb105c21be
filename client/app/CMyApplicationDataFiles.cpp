// The application's data files in the "Data" folder: the resource data file,
// the tracker list data, the preferences, the cookies and the news read
// history, through the data-file classes.
#include "client/app/CMyApplication.h"

#include "client/app/CHttpIDList.h"
#include "client/app/CMyBuildData.h"
#include "client/app/CMyPrefsFile.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/base/URez.h"

namespace {

SRezFile* gDataFile = nullptr;

void CloseDataFile()
{
    URez::Close(gDataFile);
    gDataFile = nullptr;
}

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

template <size_t N>
void CopyBytes(Uint8 (&to)[N], const Uint8 (&from)[N])
{
    UMemory::Copy(to, from, N);
}

} // namespace

void CMyApplication::OpenDataFile()
{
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
    UMemory::Copy(buildData.buildName, data.GetBuildName(), 64);
    UMemory::Copy(buildData.autoServerName, data.GetAutoConnectName(), 64);
    UMemory::Copy(buildData.autoServerAddress, data.GetAutoConnectAddress(), 64);
    ClearDefaultTrackers();
    data.TakeTrackers(defaultTrackers);
}

void CMyApplication::ClearDefaultTrackers()
{
    while (defaultTrackers.GetCount() > 0)
        UMemory::Dispose(defaultTrackers.RemoveItemAt(defaultTrackers.GetCount()));
}

void CMyApplication::ReadPrefs(void* ioRecord784)
{
    SMyPrefs p;
    CMyPrefsFile::Read(p, static_cast<Uint8*>(ioRecord784), httpIDList, nullptr);

    options.newsCatWinRect = FromPrefs(p.newsCatRect);
    options.fileWinRect = FromPrefs(p.filesRect);
    options.newsExplWinRect = FromPrefs(p.newsExplorerRect);
    options.fileExplWinRect = FromPrefs(p.filesExplorerRect);
    options.articleListWinRect = FromPrefs(p.articleListRect);
    options.adminWinRect = FromPrefs(p.adminRect);
    options.adminSplit = p.adminSplit;
    CopyBytes(options.adminColumns, p.adminColumns);
    options.fileExplSplit = p.filesExplorerSplit;
    options.newsExplSplit1 = p.newsExplorerSplit1;
    options.newsExplSplit2 = p.newsExplorerSplit2;
    CopyBytes(options.fileListColumns, p.filesColumns);
    CopyBytes(options.fileExplColumns, p.filesExplorerColumns);
    CopyBytes(options.newsCatColumns, p.newsCatColumns);
    CopyBytes(options.articleTreeColumns, p.articleColumns);
    CopyBytes(options.soundFlags, p.soundFlags);
    options.soundBits = p.soundBits;
    iconID = p.iconID;
    uploadedBytes = p.uploadedBytes;
    downloadedBytes = p.downloadedBytes;
    connectedSeconds = p.connectedSeconds;
    chatBytes = p.chatBytes;
    options.opt = p.options1;
    options.logMessages = (p.options2 & kPrefsOptLogMessages) ? 1 : 0;
    options.optMore = p.options3;
    options.dontSaveCookies = (p.options4 & kPrefsOptDontSaveCookies) ? 1 : 0;
    options.fileLayout = p.filesLayout;
    options.newsLayout = p.newsLayout;
    CopyBytes(options.autoResponse, p.autoResponse);
    CopyBytes(userName, p.userName);
    CopyBytes(options.socksAddress, p.socksAddress);
    CopyBytes(reservedText1, p.reserved1);
    CopyBytes(reservedText2, p.reserved2);
    publicChatFont = p.fonts[kPrefsFontPublicChat];
    privateChatFont = p.fonts[kPrefsFontPrivateChat];
    newsFont = p.fonts[kPrefsFontNews];
    viewFileFont = p.fonts[kPrefsFontViewText];
}

void CMyApplication::WritePrefs()
{
    SMyPrefs p;
    // The main windows' places come from the window system once it is part
    // of the program; until then the four stay shown where they were.
    Uint8 record[CMyPrefsFile::kRecordSize] = {};
    CMyPrefsFile::Read(p, record, nullptr, nullptr);

    p.newsCatRect = ToPrefs(options.newsCatWinRect);
    p.filesRect = ToPrefs(options.fileWinRect);
    p.newsExplorerRect = ToPrefs(options.newsExplWinRect);
    p.filesExplorerRect = ToPrefs(options.fileExplWinRect);
    p.articleListRect = ToPrefs(options.articleListWinRect);
    p.adminRect = ToPrefs(options.adminWinRect);
    p.adminSplit = options.adminSplit;
    CopyBytes(p.adminColumns, options.adminColumns);
    p.filesExplorerSplit = options.fileExplSplit;
    p.newsExplorerSplit1 = options.newsExplSplit1;
    p.newsExplorerSplit2 = options.newsExplSplit2;
    CopyBytes(p.filesColumns, options.fileListColumns);
    CopyBytes(p.filesExplorerColumns, options.fileExplColumns);
    CopyBytes(p.newsCatColumns, options.newsCatColumns);
    CopyBytes(p.articleColumns, options.articleTreeColumns);
    CopyBytes(p.soundFlags, options.soundFlags);
    p.soundBits = options.soundBits;
    p.iconID = iconID;
    p.uploadedBytes = uploadedBytes;
    p.downloadedBytes = downloadedBytes;
    p.connectedSeconds = connectedSeconds;
    p.chatBytes = chatBytes;
    p.options1 = options.opt;
    p.options2 = Uint8((p.options2 & ~kPrefsOptLogMessages) | (options.logMessages ? kPrefsOptLogMessages : 0));
    p.options3 = options.optMore;
    p.options4 = Uint8((p.options4 & ~kPrefsOptDontSaveCookies) | (options.dontSaveCookies ? kPrefsOptDontSaveCookies : 0));
    p.filesLayout = options.fileLayout;
    p.newsLayout = options.newsLayout;
    CopyBytes(p.autoResponse, options.autoResponse);
    CopyBytes(p.userName, userName);
    CopyBytes(p.socksAddress, options.socksAddress);
    CopyBytes(p.reserved1, reservedText1);
    CopyBytes(p.reserved2, reservedText2);
    p.fonts[kPrefsFontPublicChat] = publicChatFont;
    p.fonts[kPrefsFontPrivateChat] = privateChatFont;
    p.fonts[kPrefsFontNews] = newsFont;
    p.fonts[kPrefsFontViewText] = viewFileFont;
    CMyPrefsFile::Write(p, httpIDList, nullptr);
}

void CMyApplication::LoadCookies()
{
    UMyDataFolder::LoadCookies();
}

void CMyApplication::SaveCookies()
{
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
    if (older)
        state |= kStateOldDownloadsName;
    return folder;
}

bool CMyApplication::FindPartialDownload(SFileRef*& ioRef, bool isFolder)
{
    return UMyDataFolder::FindPartialDownload(ioRef, isFolder);
}

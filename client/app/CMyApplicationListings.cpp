// Listings from the server on their way to the windows that show them and
// to the listing cache.
#include "client/app/CMyApplication.h"

#include "client/app/CMyCacheList.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

namespace {

const void* Key(const void* path, Uint32 size)
{
    return size ? path : nullptr;
}

} // namespace

void CMyApplication::SetFileList(const void* path, Uint32 size, UFieldData* listing)
{
    if (cacheList && listing)
        cacheList->AddFileList(Key(path, size), size, listing);
    // The files windows read the cache when they are shown; an open one of
    // this path refreshes its buttons.
    if (CMyItemsWin* win = FindFileWinByPath(path, size, 0))
        win->UpdateButtons();
}

void CMyApplication::SetNewsCategoryList(const void* path, Uint32 size, UFieldData* listing)
{
    if (!listing)
        return;
    const auto* bytes = static_cast<const Uint8*>(Key(path, size));
    // The list layout: the window of that path, which caches it; the trees:
    // every window, each taking the bundles it holds, and one cache entry.
    if (options.newsLayout == kLayoutList) {
        if (auto* win = dynamic_cast<CMyNewsCategoryWin*>(FindNewsCategoryWinByPath(path, size, 0)))
            win->SetListing(bytes, size, listing, true);
        return;
    }
    ForEachWindow<CMyItemsWin>([&](CMyItemsWin* w) {
        if (auto* win = dynamic_cast<CMyNewsCategoryWin*>(w))
            win->SetListing(bytes, size, listing, false);
    });
    if (cacheList)
        cacheList->AddNewsCatList(bytes, size, listing);
}

void CMyApplication::SetArticleList(const void* path, Uint32 size, UFieldData* listing)
{
    if (!listing)
        return;
    if (auto* win = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(path, size, 0)))
        win->SetArticleList(static_cast<const Uint8*>(Key(path, size)), size, listing);
    if (cacheList)
        cacheList->AddArticleList(Key(path, size), size, listing);
}

void CMyApplication::SetArticleText(const void* path, Uint32 size, Uint32 articleID, UFieldData* article)
{
    // No window shows an article's text: nothing to update.
}

namespace {

// The entry of a folder listing (field 200) named name, ASCII case ignored:
// true with whether it is a folder and the name as the server spells it.
bool FindListedItem(UFieldData* listing, CPstr name, bool& outIsFolder, Uint8 (&outListedName)[256])
{
    Uint16 count = UFieldData::GetFieldCount(listing);
    for (Uint32 i = 1; i <= count; ++i) {
        if (UFieldData::GetFieldIDByIndex(listing, i) != kFieldFileNameWithInfo)
            continue;
        Uint8 entry[276];
        Uint32 n = UFieldData::ReadFieldByIndex(listing, i, entry, sizeof(entry));
        if (n < 20)
            continue;
        Uint32 nameLength = (Uint32(entry[18]) << 8) | entry[19];
        if (nameLength > 255)
            nameLength = 255;
        if (nameLength > n - 20)
            continue;
        if (UText::CompareNoCase(entry + 20, nameLength, name + 1, name[0]) != 0)
            continue;
        bool zeroCreator = !entry[4] && !entry[5] && !entry[6] && !entry[7];
        outIsFolder = std::memcmp(entry, "fldr", 4) == 0 && zeroCreator;
        outListedName[0] = Uint8(nameLength);
        std::memcpy(outListedName + 1, entry + 20, nameLength);
        return true;
    }
    return false;
}

CPstr P(const char* literal)
{
    return reinterpret_cast<CPstr>(literal);
}

} // namespace

void CMyApplication::ShowStartupListing(bool news, const void* path, Uint32 size, CPstr itemName,
                                        UFieldData* listing)
{
    bool wanted = itemName && itemName[0] > 0;
    bool found = false, isFolder = false;
    // a server with case-sensitive names is asked for the file as it listed it
    Uint8 listedName[256];
    if (wanted && !news && listing)
        found = FindListedItem(listing, itemName, isFolder, listedName);
    if (news) {
        ShowStartupNews(path, size, itemName, listing);
        return;
    }
    SetFileList(path, size, listing);
    if (!wanted)
        return;
    if (!found) {
        ShowAlert(P("\x0E" "Server Message"), P("\x26" "The specified file could not be found."), kAlertIconCaution,
                  kAlertSoundBeep);
        return;
    }
    if (!isFolder)
        DownloadStartupItem(path, size, listedName);
}

void CMyApplication::DownloadStartupItem(const void* path, Uint32 size, CPstr serverName)
{
    StFileRef folder(GetDownloadsFolder());
    if (!folder.Get())
        return;
    // The server's name becomes a name this file system takes, inside the
    // downloads folder and nowhere else.
    Uint8 localName[256];
    UMemory::Copy(localName, serverName, Uint32(serverName[0]) + 1);
    localName[0] = Uint8(UFileSys::MakeValidName(localName + 1, localName[0]));
    if (localName[0] == 0)
        return;
    const Uint8 noLevels[2] = {0, 0};
    StFileRef target(UFileSys::NewFromPathList(folder.Get(), noLevels, sizeof(noLevels), localName, 0, nullptr));
    if (!target.Get())
        return;
    bool resume = UMyDataFolder::FindPartialDownload(target.Get(), false);
    if (!resume && UFileSys::Exists(target.Get(), nullptr))
        return; // a file of that name is the user's: never replaced unasked
    bool queued = (options.opt & kOptQueueTransfers) != 0 && CountTransferTasks() > 0;
    Uint8 partialName[256];
    if (resume)
        UFileSys::GetName(target.Get(), partialName, nullptr);
    new CMyDownloadFileTask(size ? path : nullptr, size, serverName, resume ? partialName : localName, target.Get(),
                            resume, queued, true, false);
}

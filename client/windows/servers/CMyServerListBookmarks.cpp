// The bookmark folder ("Bookmarks" beside the program, once "Servers"), the
// deleting of trackers and bookmarks, and the server a selected row names.
#include "client/windows/servers/CMyServerList.h"

#include "client/app/CMyBookmarkFile.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"

#include <cstring>

namespace {

bool IsFolder(const SFileRef* ref)
{
    bool folder = false;
    return ref && UFileSys::Exists(ref, &folder) && folder;
}

// The row name: the file name less a ".mbm" of any case.
void RowName(CPstr fileName, Uint8* out)
{
    Uint8 n = fileName[0];
    if (n > 4) {
        const Uint8* ext = fileName + 1 + n - 4;
        if (ext[0] == '.' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 'b' && (ext[3] | 0x20) == 'm')
            n = Uint8(n - 4);
    }
    out[0] = n;
    std::memcpy(out + 1, fileName + 1, n);
}

SFileRef* BookmarksFolder()
{
    StFileRef folder(UMyDataFolder::NewProgramItemRef("Bookmarks"));
    if (IsFolder(folder.Get()))
        return folder.Release();
    StFileRef older(UMyDataFolder::NewProgramItemRef("Servers"));
    if (IsFolder(older.Get())) {
        UFileSys::SetName(older.Get(), "Bookmarks"_pstr);
        return older.Release();
    }
    return nullptr;
}

} // namespace

bool CMyServerList::ScanBookmarks()
{
    RemoveTrackerRows(0, false);
    if (mTree->GetDisclosure(1) == 1)
        mTree->SetDisclosure(1, 2);

    StFileRef folder(BookmarksFolder());
    if (!folder.Get()) {
        UFileSys::Dispose(UMyDataFolder::NewBookmarksFolderRef());
        return false;
    }
    SMyServerInfo* root = GetRow(1);
    SHandle listing = UFileSys::GetListing(folder.Get(), 0);
    if (!listing) {
        root->addressOrCount = 0;
        MyServerRows::SetStatusText(root, "0/0");
        return false;
    }
    const Uint32 entry = FindTrackerEntry(0);
    const Uint32 node = mTree->FindTopRow(0);
    if (entry == 0 || node == 0) {
        UMemory::DisposeHandle(listing);
        return false;
    }
    try {
        Uint32 offset = 0;
        Uint8 fileName[256];
        Uint32 type = 0, creator = 0;
        while (UFileSys::GetListingItem(listing, offset, fileName, &type, &creator, nullptr, nullptr, nullptr,
                                        nullptr)) {
            if (type != FourCC("MRbm") || creator != FourCC("MRLC"))
                continue;
            Uint8 name[256];
            RowName(fileName, name);
            AddServerRow(entry, node, name, name, 0, 0, 0, 0);
            // the real name is what deleting and connecting open
            const Uint32 last = mRows.GetRunEnd(entry) - 1;
            if (last > entry)
                MyServerRows::SetText(GetRow(last)->fileName, fileName, false);
        }
    } catch (...) {
        UMemory::DisposeHandle(listing);
        throw;
    }
    UMemory::DisposeHandle(listing);
    root->addressOrCount = mRows.GetChildCount(entry);
    if (root->addressOrCount == 0)
        MyServerRows::SetStatusText(root, "0/0");
    UpdateCount();
    return true;
}

SFileRef* CMyServerList::BookmarkFileRef(const SMyServerInfo* row)
{
    Uint8 name[256];
    if (row->fileName) {
        std::memcpy(name, row->fileName, Uint32(row->fileName[0]) + 1);
    } else {
        const Uint32 n = row->name[0] > 251 ? 251 : row->name[0];
        name[0] = Uint8(n + 4);
        std::memcpy(name + 1, row->name + 1, n);
        std::memcpy(name + 1 + n, ".mbm", 4);
    }
    StFileRef folder(UMyDataFolder::NewBookmarksFolderRef());
    StFileRef file(UFileSys::New(folder.Get(), nullptr, name, 0, nullptr));
    bool isFolder = false;
    if (!UFileSys::Exists(file.Get(), &isFolder))
        Fail(kErrorClassFile, kErrorFileNotFound);
    if (isFolder)
        Fail(kErrorClassFile, kErrorNotAFile);
    return file.Release();
}

void CMyServerList::DeleteSelected()
{
    const Uint16 id = SelectedTrackerID();
    if (id != 0) {
        for (Uint32 i = 1; i <= mTrackers.GetCount(); i++) {
            auto* t = static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i));
            if (t->trackerID == id) {
                mTrackers.RemoveItemAt(i);
                StoreRemove(t->address, t->login);
                delete t;
                break;
            }
        }
        RemoveTrackerRows(id, true);
        UpdateCount();
        return;
    }
    SMyServerInfo* item = nullptr;
    const Uint32 node = mTree->GetFirstSelectedItem(&item);
    if (node == 0 || !item || mTree->GetItemLevel(node) != 2 || mTree->GetParentIndex(node) != 1)
        return;
    StFileRef file(BookmarkFileRef(item));
    UFileSys::MoveToTrashQuiet(file.Get());
    ScanBookmarks();
}

bool CMyServerList::GetSelectedServer(Pstr outName, Pstr outAddress, Pstr outLogin, Pstr outPassword)
{
    for (Pstr p : {outName, outAddress, outLogin, outPassword})
        if (p)
            p[0] = 0;
    SMyServerInfo* item = nullptr;
    const Uint32 node = mTree->GetFirstSelectedItem(&item);
    if (node == 0 || !item || mTree->GetItemLevel(node) == 1)
        return false;
    if (outName)
        std::memcpy(outName, item->name, Uint32(item->name[0]) + 1);
    if (outAddress) {
        const Uint32 a = item->addressOrCount;
        char text[40];
        Uint32 n;
        if (item->port == 5500)
            n = UText::Format(text, 32, "%hu.%hu.%hu.%hu", Uint16(a >> 24), Uint16(a >> 16 & 0xFF),
                              Uint16(a >> 8 & 0xFF), Uint16(a & 0xFF));
        else
            n = UText::Format(text, 32, "%hu.%hu.%hu.%hu:%hu", Uint16(a >> 24), Uint16(a >> 16 & 0xFF),
                              Uint16(a >> 8 & 0xFF), Uint16(a & 0xFF), item->port);
        if (n > 31)
            n = 31;
        outAddress[0] = Uint8(n);
        std::memcpy(outAddress + 1, text, n);
    }
    if (mTree->GetParentIndex(node) == 1) {
        StFileRef file(BookmarkFileRef(item));
        Uint8 address[256] = {}, login[256] = {}, password[256] = {};
        CMyBookmarkFile::Read(file.Get(), address, login, password);
        if (outAddress)
            std::memcpy(outAddress, address, Uint32(address[0]) + 1);
        if (outLogin)
            std::memcpy(outLogin, login, Uint32(login[0]) + 1);
        if (outPassword)
            std::memcpy(outPassword, password, Uint32(password[0]) + 1);
    }
    return true;
}

#include "client/app/UMyDataFolder.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/net/UHttp.h"

#include "platform/files.h"

#include <cstring>

namespace {

std::string gProgramFolder;
int gDataLock = platform::files::kNoFile;

SFileRef* NewIn(SBaseFolder base, const char* name)
{
    Uint8 p[256];
    UPString::FromCString(p, name);
    return UFileSys::New(base, nullptr, p, 0, nullptr);
}

SFileRef* ProgramFolderRef()
{
    if (gProgramFolder.empty())
        return UFileSys::New(kFolder_Program, nullptr, nullptr, 0, nullptr);
    return UFileSys::NewRefFromPath(gProgramFolder.data(), Uint32(gProgramFolder.size()));
}

bool IsFolder(const SFileRef* ref)
{
    bool folder = false;
    return UFileSys::Exists(ref, &folder) && folder;
}

bool IsFile(const SFileRef* ref)
{
    bool folder = false;
    return UFileSys::Exists(ref, &folder) && !folder;
}

// A folder of the program folder, created when missing.
SFileRef* NewFolder(const char* name)
{
    StFileRef base(ProgramFolderRef());
    StFileRef folder(NewIn(base.Get(), name));
    if (!IsFolder(folder.Get()))
        UFileSys::CreateFolder(folder.Get());
    return folder.Release();
}

} // namespace

void UMyDataFolder::SetProgramFolder(const std::string& hostPath)
{
    gProgramFolder = hostPath;
}

std::string UMyDataFolder::GetProgramFolder()
{
    return gProgramFolder.empty() ? UFileSys::FolderPath(kFolder_Program) : gProgramFolder;
}

SFileRef* UMyDataFolder::NewProgramItemRef(const char* name)
{
    StFileRef base(ProgramFolderRef());
    return NewIn(base.Get(), name);
}

SFileRef* UMyDataFolder::NewDataFolderRef()
{
    return NewFolder("Data");
}

std::string UMyDataFolder::GetDataFolderPath()
{
    std::string folder = GetProgramFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "Data";
}

bool UMyDataFolder::LockDataFolder()
{
    if (gDataLock != platform::files::kNoFile)
        return true;
    try {
        StFileRef data(NewDataFolderRef());
    } catch (const SError&) {
        return true; // the start reports what it cannot read or write
    }
    bool heldElsewhere = false;
    int fd = platform::files::kNoFile;
    if (platform::files::LockFolder(GetDataFolderPath(), fd, heldElsewhere) != 0)
        return !heldElsewhere;
    gDataLock = fd;
    return true;
}

void UMyDataFolder::UnlockDataFolder()
{
    platform::files::Close(gDataLock);
    gDataLock = platform::files::kNoFile;
}

SFileRef* UMyDataFolder::NewBookmarksFolderRef()
{
    return NewFolder("Bookmarks");
}

SFileRef* UMyDataFolder::NewDataFileRef(const char* name)
{
    StFileRef data(NewDataFolderRef());
    return NewIn(data.Get(), name);
}

SFileRef* UMyDataFolder::NewMigratedDataFileRef(const char* name)
{
    StFileRef data(NewDataFolderRef());
    StFileRef item(NewIn(data.Get(), name));
    if (!UFileSys::Exists(item.Get(), nullptr)) {
        StFileRef older(NewProgramItemRef(name));
        if (IsFile(older.Get()))
            UFileSys::Move(older.Get(), data.Get());
    }
    return item.Release();
}

SFileRef* UMyDataFolder::GetDownloadsFolder(bool* outOlderName)
{
    if (outOlderName)
        *outOlderName = false;
    StFileRef older(NewProgramItemRef("Leeched Goods"));
    if (IsFolder(older.Get())) {
        if (outOlderName)
            *outOlderName = true;
        return older.Release();
    }
    return NewFolder("Downloads");
}

bool UMyDataFolder::FindPartialDownload(SFileRef* ioRef, bool isFolder)
{
    if (!ioRef)
        return false;
    if (isFolder)
        return IsFolder(ioRef);
    Uint8 name[256];
    UFileSys::GetName(ioRef, name, nullptr);
    if (name[0] > 251)
        return false; // no room for the extension: nothing of that name can exist
    std::memcpy(name + 1 + name[0], ".mpf", 4);
    name[0] = Uint8(name[0] + 4);
    StFileRef partial(UFileSys::Clone(ioRef));
    UFileSys::SetRefName(partial.Get(), name);
    if (!IsFile(partial.Get()))
        return false;
    UFileSys::SetRef(ioRef, partial.Get());
    return true;
}

SRezFile* UMyDataFolder::OpenDataFile()
{
    Uint8 name[256];
    UPString::FromCString(name, "Data//mlc19.dat");
    try {
        return URez::OpenFromPath(name);
    } catch (const SError&) {
        return nullptr;
    }
}

SFileRef* UMyDataFolder::NewNewsHistoryRef()
{
    return NewMigratedDataFileRef("News History");
}

void UMyDataFolder::LoadCookies()
{
    try {
        StFileRef ref(NewDataFileRef("Cookies"));
        UHttp::LoadCookies(ref.Get());
    } catch (const SError&) {
    }
}

void UMyDataFolder::SaveCookies(bool dontSaveCookies)
{
    if (dontSaveCookies)
        return;
    try {
        StFileRef ref(NewDataFileRef("Cookies"));
        UHttp::SaveCookies(ref.Get());
    } catch (const SError&) {
    }
}

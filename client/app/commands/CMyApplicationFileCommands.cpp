// A file window's selection fetched from the server: previewed while it
// arrives, or downloaded into the downloads folder (or where the user
// chooses), an interrupted download resumed; the downloads folder opened.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyLocalName.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/tasks/MyPartialFile.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UMimeType.h"
#include "framework/ui/UWindow.h"
#include "platform/shell.h"
#include "streaming/datahandler/UQuickTime.h"

#include <algorithm>

namespace {

constexpr Uint32 kTypeBinary = FourCC("BINA");
constexpr Uint32 kTypeAlias = FourCC("alis");

// The movie types as FourCC codes: the movie view's IsMovieType takes a code
// in the file list's byte order (first character lowest), not these.
bool IsMovieType(Uint32 type)
{
    static const Uint32 kTypes[] = {FourCC("MPEG"), FourCC("MPG "), FourCC("MPG2"), FourCC("MPG3"),
                                    FourCC("MooV"), FourCC("sooV"), FourCC("MPGa"), FourCC("Mpeg"),
                                    FourCC("mpeg"), FourCC("MPGv"), FourCC("MPGx")};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

Uint32 PreviewType(Uint32 type, CPstr localName)
{
    Uint32 t = UMimeType::ToTypeCode(UMimeType::FromTypeCode(type));
    if (t == kTypeBinary)
        t = UMimeType::ToTypeCode(UMimeType::FromFileName(localName));
    return t == kTypeBinary ? type : t;
}

bool IsPreviewable(Uint32 type, bool movies)
{
    return type == FourCC("TEXT") || type == FourCC("GIFf") || type == FourCC("JPEG") || type == FourCC("PICT")
        || type == FourCC("BMP ") || (movies && IsMovieType(type));
}

bool IsQueued(const CMyApplication& app, Uint16 modifiers)
{
    return (app.options.opt & kOptQueueTransfers) != 0 || (modifiers & kModifierShift) != 0;
}

// The name as one level inside folder (never a path).
SFileRef* ItemIn(const SFileRef* folder, CPstr name)
{
    const Uint8 noLevels[2] = {0, 0};
    return UFileSys::NewFromPathList(folder, noLevels, sizeof(noLevels), name, 0, nullptr);
}

bool IsTaken(const SFileRef* folder, CPstr name)
{
    StFileRef ref(ItemIn(folder, name));
    if (UFileSys::Exists(ref.Get(), nullptr))
        return true;
    Uint8 partial[256];
    UMemory::Copy(partial, name, Uint32(name[0]) + 1);
    MyPartialFile::AppendSuffix(partial);
    StFileRef partialRef(ItemIn(folder, partial));
    return UFileSys::Exists(partialRef.Get(), nullptr);
}

// The first of "name", "stem 2.ext", "stem 3.ext"... that neither a file
// nor a partial file of the folder holds: a preview never replaces a file.
SFileRef* FreeTarget(const SFileRef* folder, CPstr localName, Pstr outName)
{
    UMemory::Copy(outName, localName, Uint32(localName[0]) + 1);
    for (Uint32 n = 2; IsTaken(folder, outName); n++) {
        if (n > 9999)
            Fail(kErrorClassFile, kErrorFileExists);
        MyLocalName::Numbered(localName, n, outName);
    }
    return ItemIn(folder, outName);
}

// Removes what a fresh download replaces: a folder to the trash, a file deleted.
void Replace(SFileRef* target, bool isFolder)
{
    if (isFolder)
        UFileSys::MoveToTrash(target);
    else
        UFileSys::Delete(target);
}

} // namespace

void CMyApplication::DoViewFile(CPstr name, const void* path, Uint32 pathSize, Uint32 type, Uint32 creator,
                                Uint16 modifiers)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    static constexpr CPstr kRefused = "You are not allowed to view files."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessDownloadFiles, kRefused))
        return;
    if (!path)
        pathSize = 0;
    Uint8 localName[256];
    MyLocalName::FromServerName(name, localName);
    if (localName[0] == 0)
        return;
    for (CMyViewFileWin* w = FirstWindowOf<CMyViewFileWin>(); w;
         w = FirstWindowFrom<CMyViewFileWin>(w->GetNextWindow()))
        if (!w->IsClosing() && w->IsSameFile(path, pathSize, localName)) {
            MyCommandGates::BringForward(w);
            return;
        }
    const Uint32 previewType = PreviewType(type, localName);
    const bool queued = IsQueued(*this, modifiers);
    const bool newWindow = (modifiers & kModifierControl) == 0;
    if (IsPreviewable(previewType, UQuickTime::sPresent)) {
        new CMyViewFileTask(path, pathSize, name, localName, previewType, creator, queued, newWindow);
        return;
    }
    // Not shown here: downloaded beside what the folder holds, and opened.
    StFileRef folder(GetDownloadsFolder());
    if (!folder.Get())
        return;
    Uint8 targetName[256];
    StFileRef target(FreeTarget(folder.Get(), localName, targetName));
    new CMyDownloadFileTask(path, pathSize, name, targetName, target.Get(), false, queued, true, true);
}

void CMyApplication::DoDownload(CPstr name, const void* path, Uint32 pathSize, Uint32 type, bool isFolder,
                                Uint16 modifiers)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    if (!path)
        pathSize = 0;
    const bool queued = IsQueued(*this, modifiers);
    const bool newer = GetServerVersion() >= kServerVersionAccessChecks;
    if (!HasAccess(kAccessDownloadFiles) && !(newer && HasAccess(kAccessDownloadFolders))) {
        static constexpr CPstr kRefused = "You are not allowed to download."_pstr;
        MyCommandGates::Refuse(*this, kRefused);
        return;
    }
    if (isFolder && newer && !HasAccess(kAccessDownloadFolders)) {
        static constexpr CPstr kRefused = "You are not allowed to download folders."_pstr;
        MyCommandGates::Refuse(*this, kRefused);
        return;
    }
    if (!isFolder && !HasAccess(kAccessDownloadFiles)) {
        static constexpr CPstr kRefused = "You are not allowed to download files."_pstr;
        MyCommandGates::Refuse(*this, kRefused);
        return;
    }
    if (type == kTypeAlias) {
        RunAlertResource(kAlertAliasRefused, nullptr);
        return;
    }
    Uint8 localName[256];
    MyLocalName::FromServerName(name, localName);
    if (localName[0] == 0)
        return;
    StFileRef folder(GetDownloadsFolder());
    if (!folder.Get())
        return;

    StFileRef target;
    bool partial = false;
    if ((modifiers & kModifierAlt) == 0) {
        target.Reset(ItemIn(folder.Get(), localName));
        SFileRef* ref = target.Get();
        partial = FindPartialDownload(ref, isFolder);
        if (!partial && UFileSys::Exists(target.Get(), nullptr))
            target.Reset(nullptr); // a complete file of that name: ask where
    }
    if (!target.Get()) {
        static constexpr CPstr kFileTitle = "Save File As:"_pstr;
        static constexpr CPstr kFolderTitle = "Save Folder As:"_pstr;
        target.Reset(UFileSys::UserSaveFile(folder.Get(), localName, isFolder ? kFolderTitle : kFileTitle));
        if (!target.Get())
            return;
        SFileRef* ref = target.Get();
        partial = FindPartialDownload(ref, isFolder);
        if (!partial && UFileSys::Exists(target.Get(), nullptr))
            Replace(target.Get(), isFolder); // the dialog asked before replacing
    }
    bool resume = false;
    if (partial) {
        const Int16 answer = RunAlertResource(kAlertResumeDownload, name);
        if (answer == 1) {
            resume = true;
        } else if (answer == 2) {
            Replace(target.Get(), isFolder);
            if (!isFolder) {
                // The fresh download takes the plain name back.
                Uint8 plain[256];
                UFileSys::GetName(target.Get(), plain, nullptr);
                if (MyPartialFile::StripSuffix(plain))
                    UFileSys::SetRefName(target.Get(), plain);
            }
        } else {
            return;
        }
    }
    if (isFolder) {
        new CMyDownloadFldrTask(path, pathSize, name, target.Get(), resume, queued);
        return;
    }
    Uint8 targetName[256];
    UFileSys::GetName(target.Get(), targetName, nullptr);
    new CMyDownloadFileTask(path, pathSize, name, targetName, target.Get(), resume, queued, true, false);
}

void CMyApplication::DoOpenDownloadFolder()
{
    StFileRef folder(GetDownloadsFolder());
    if (folder.Get() && folder.Get()->path)
        platform::shell::Open(std::string(folder.Get()->path, folder.Get()->length));
}

// Local files sent into a server folder: one chosen in the open dialog, or
// what the user dropped from the file manager onto a file window; an
// upload the server holds in part is offered to be resumed.
#include "client/app/CMyApplication.h"

#include "client/app/CMyCacheList.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyFolderListing.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "client/views/CMyFileDrops.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"

#include <vector>

namespace {

// The folder's bytes are often the window's own, which a disconnect or a
// move of the window to another folder frees while the dialogs and the
// listing wait: the commands work on a copy.
std::vector<Uint8> CopyPath(const void* path, Uint32 size)
{
    const auto* bytes = static_cast<const Uint8*>(path);
    return path ? std::vector<Uint8>(bytes, bytes + size) : std::vector<Uint8>();
}

enum class EListing { kHeld, kNone, kGone };

// The folder's listing, fetched first when the cache holds none (a refusal
// lists the parent instead, as a window would); the loop runs meanwhile, so
// kGone when the window or the connection went.
EListing WaitForListing(CMyApplication& app, CWindow* window, Uint64 serial, const void* path, Uint32 size,
                        UFieldData*& outListing)
{
    const void* key = size ? path : nullptr;
    outListing = app.cacheList ? app.cacheList->GetFileList(key, size) : nullptr;
    if (outListing)
        return EListing::kHeld;
    if (!app.IsFileListPending(path, size))
        new CMyGetFileListTask(path, size, true);
    while (app.IsFileListPending(path, size) && !UApplication::IsQuitting()
           && !(app.cacheList && app.cacheList->GetFileList(key, size)))
        UApplication::ProcessAndWait();
    if (!CWindow::IsLive(window, serial) || !app.IsLoggedIn() || UApplication::IsQuitting())
        return EListing::kGone;
    outListing = app.cacheList ? app.cacheList->GetFileList(key, size) : nullptr;
    return outListing ? EListing::kHeld : EListing::kNone;
}

} // namespace

void CMyApplication::DoUploadFile(CWindow* window, const void* path, Uint32 pathSize, Uint16 modifiers)
{
    if (!IsLoggedIn() || !window)
        return;
    const std::vector<Uint8> folderCopy = CopyPath(path, pathSize);
    path = folderCopy.empty() ? nullptr : folderCopy.data();
    pathSize = Uint32(folderCopy.size());
    static constexpr CPstr kRefused = "You are not allowed to upload files."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessUploadFiles, kRefused))
        return;
    const bool queued = (options.opt & kOptQueueTransfers) != 0 || (modifiers & kModifierShift) != 0;
    const Uint64 serial = window->GetSerial();
    StFileRef folder(GetDownloadsFolder());
    StFileRef chosen(UFileSys::UserSelectFile(folder.Get()));
    if (!chosen.Get() || !CWindow::IsLive(window, serial) || !IsLoggedIn())
        return;
    Uint8 name[256];
    UFileSys::GetName(chosen.Get(), name, nullptr);
    UFieldData* listing = nullptr;
    const EListing found = WaitForListing(*this, window, serial, path, pathSize, listing);
    if (found == EListing::kGone)
        return;
    bool resume = false;
    if (found == EListing::kHeld && MyFolderListing::HasPartialUpload(listing, name, false)) {
        if (RunAlertResource(kAlertResumeUpload, name) == 2)
            return;
        resume = true;
    }
    new CMyUploadFileTask(path, pathSize, chosen.Get(), resume, queued);
}

void CMyApplication::DoUploadItems(CWindow* window, CMyFileDrops* drops, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window || !drops)
        return;
    const std::vector<Uint8> folderCopy = CopyPath(path, pathSize);
    path = folderCopy.empty() ? nullptr : folderCopy.data();
    pathSize = Uint32(folderCopy.size());
    const bool newer = GetServerVersion() >= kServerVersionAccessChecks;
    if (!HasAccess(kAccessUploadFiles) && !(newer && HasAccess(kAccessUploadFolders))) {
        static constexpr CPstr kRefused = "You are not allowed to upload."_pstr;
        MyCommandGates::Refuse(*this, kRefused);
        drops->ClearDroppedRefs();
        return;
    }
    const bool queued = (options.opt & kOptQueueTransfers) != 0;
    const Uint64 serial = window->GetSerial();
    bool warn = true; // one refusal per drop, whichever comes first
    try {
        while (SFileRef* taken = drops->TakeDroppedRef()) {
            StFileRef item(taken);
            bool isFolder = false;
            if (!UFileSys::Exists(item.Get(), &isFolder))
                continue;
            if (isFolder && newer && !HasAccess(kAccessUploadFolders)) {
                static constexpr CPstr kNoFolders = "You are not allowed to upload folders."_pstr;
                if (warn)
                    MyCommandGates::Refuse(*this, kNoFolders);
                warn = false;
                continue;
            }
            if (!isFolder && !HasAccess(kAccessUploadFiles)) {
                static constexpr CPstr kNoFiles = "You are not allowed to upload files."_pstr;
                if (warn)
                    MyCommandGates::Refuse(*this, kNoFiles);
                warn = false;
                continue;
            }
            Uint8 name[256];
            UFileSys::GetName(item.Get(), name, nullptr);
            UFieldData* listing = nullptr;
            const EListing found = WaitForListing(*this, window, serial, path, pathSize, listing);
            if (found == EListing::kGone) {
                // The window took its own references with it; a live one lets go of them.
                if (CWindow::IsLive(window, serial))
                    drops->ClearDroppedRefs();
                return;
            }
            bool resume = false;
            if (found == EListing::kHeld && MyFolderListing::HasPartialUpload(listing, name, isFolder)) {
                const Int16 answer = RunAlertResource(kAlertResumeUpload, name);
                if (!CWindow::IsLive(window, serial) || !IsLoggedIn()) {
                    if (CWindow::IsLive(window, serial))
                        drops->ClearDroppedRefs();
                    return;
                }
                if (answer == 2)
                    continue;
                resume = true;
            }
            if (isFolder)
                new CMyUploadFldrTask(path, pathSize, item.Get(), resume, queued);
            else
                new CMyUploadFileTask(path, pathSize, item.Get(), resume, queued);
        }
    } catch (...) {
        if (CWindow::IsLive(window, serial))
            drops->ClearDroppedRefs();
        throw;
    }
}

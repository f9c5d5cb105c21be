// The commands the file windows call: showing folders in windows, listing,
// downloading, information, and Open Download Folder. The upload, move,
// delete, view and new-folder commands start their tasks after the gates.
#include "client/app/CMyApplication.h"

#include "client/app/CMyCacheList.h"
#include "client/app/UMyDataFolder.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyMakeFileAliasTask.h"
#include "client/tasks/CMyMoveFileTask.h"
#include "client/tasks/CMyNewFolderTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/files/CMyNewFolderWin.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "client/tasks/CMySetFileInfoTask.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyFileListWin.h"
#include "client/windows/files/CMyFileWin.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UPathData.h"
#include "platform/shell.h"

#include <string>

namespace {

CPstr P(const char* literal)
{
    return reinterpret_cast<CPstr>(literal);
}

constexpr Uint32 kAliasType = FourCC("alis");

// The item name made valid for this file system, a final ".lnk" dropped.
void LocalName(CPstr serverName, Uint8 (&out)[256])
{
    UMemory::Copy(out, serverName, Uint32(serverName[0]) + 1);
    out[0] = Uint8(UFileSys::MakeValidName(out + 1, out[0]));
    if (out[0] > 4 && UText::CompareNoCase(out + 1 + out[0] - 4, 4, ".lnk", 4) == 0)
        out[0] = Uint8(out[0] - 4);
}

// The folder's title: its path's last name, "Files" for the root.
void TitleOf(const void* path, Uint32 size, Uint8 (&out)[256])
{
    out[0] = size ? Uint8(UPathData::GetLastName(path, size, out + 1, 255)) : 0;
    if (out[0] == 0)
        UMemory::Copy(out, "\x05" "Files", 6);
}

// Whether path lies inside the folder (or is it): the folder's levels are
// the first ones of path.
bool IsSameOrInside(const void* path, Uint32 length, const void* folder, Uint32 folderLength)
{
    if (!path || !folder || length < 2 || folderLength < 2 || length < folderLength)
        return false;
    const auto* p = static_cast<const Uint8*>(path);
    const auto* f = static_cast<const Uint8*>(folder);
    const Uint32 pathLevels = (Uint32(p[0]) << 8) | p[1], folderLevels = (Uint32(f[0]) << 8) | f[1];
    return pathLevels >= folderLevels && UMemory::Equal(p + 2, f + 2, folderLength - 2);
}

bool AltMatchesOption(const CMyApplication& app, Uint16 modifiers)
{
    const bool alt = (modifiers & kModifierAlt) != 0;
    const bool separate = (app.options.opt & kOptSeparateFolderWindows) != 0;
    return alt == separate;
}

} // namespace

void CMyApplication::DoShowFiles()
{
    if (!IsLoggedIn())
        return;
    if (CMyItemsWin* root = FindRootFileWin()) {
        MyCommandGates::BringForward(root);
        return;
    }
    CMyItemsWin* win = NewFileWin(nullptr, 0);
    try {
        win->SetAutoBounds(12, 0);
        win->SetVisible(1);
        win->LoadContents();
    } catch (...) {
        delete win;
        throw;
    }
}

void CMyApplication::DoOpenFolderWin(CMyFileWin* window, CPstr name, const void* path, Uint32 length,
                                     Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0)
        return;
    auto* source = dynamic_cast<CMyItemsWin*>(window->GetFileWindow());
    if (!source)
        return;
    Uint32 newLength = 0;
    void* folder = UPathData::AppendName(path, path ? length : 0, name, newLength);
    if (!folder)
        return;
    if (CMyItemsWin* open = FindFileWin(folder, newLength, 0)) {
        UMemory::Dispose(folder);
        MyCommandGates::BringForward(open);
        return;
    }
    if (AltMatchesOption(*this, modifiers)) {
        source->SetPath(folder, newLength, 0);
        source->SetTitle(name);
        source->LoadContents();
        return;
    }
    CMyItemsWin* win = NewFileWin(folder, newLength);
    try {
        win->SetTitle(name);
        SRect from;
        source->GetBounds(from);
        win->MoveTo({from.left, from.top});
        win->SetAutoBounds(10, 0);
        win->SetAutoBounds(12, 0);
        win->SetVisible(1);
        win->LoadContents();
    } catch (...) {
        delete win;
        throw;
    }
}

void CMyApplication::DoOpenParentFolderWin(CMyItemsWin* window, Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || window->IsRoot())
        return;
    Uint32 parentLength = 0;
    void* parent = UPathData::GetParent(window->GetPathBytes(), window->GetPathLength(), parentLength);
    if (parent && parentLength <= 2) {
        UMemory::Dispose(parent);
        parent = nullptr;
        parentLength = 0;
    }
    if (!AltMatchesOption(*this, modifiers)) {
        if (!parent) {
            DoShowFiles();
            return;
        }
        if (CMyItemsWin* open = FindFileWin(parent, parentLength, 0)) {
            UMemory::Dispose(parent);
            MyCommandGates::BringForward(open);
            return;
        }
        CMyItemsWin* win = NewFileWin(parent, parentLength);
        try {
            Uint8 title[256];
            TitleOf(win->GetPathBytes(), win->GetPathLength(), title);
            win->SetTitle(title);
            SRect from;
            window->GetBounds(from);
            win->MoveTo({from.left, from.top});
            win->SetAutoBounds(10, 0);
            win->SetAutoBounds(12, 0);
            win->SetVisible(1);
            win->LoadContents();
        } catch (...) {
            delete win;
            throw;
        }
        return;
    }
    if (CMyItemsWin* open = FindFileWin(parent, parentLength, 0)) {
        UMemory::Dispose(parent);
        MyCommandGates::BringForward(open);
        return;
    }
    window->SetPath(parent, parentLength, 0);
    Uint8 title[256];
    TitleOf(window->GetPathBytes(), window->GetPathLength(), title);
    window->SetTitle(title);
    window->LoadContents();
}

void CMyApplication::DoRequestFileList(const void* path, Uint32 length)
{
    if (IsLoggedIn())
        new CMyGetFileListTask(path && length ? path : nullptr, path ? length : 0, true);
}

void CMyApplication::DoCloseAllFileWins()
{
    SaveFileWinLayout();
    while (fileWinList.GetCount())
        delete static_cast<CMyItemsWin*>(fileWinList.GetItem(1));
}

void CMyApplication::DoDownload(CPstr name, const void* path, Uint32 length, Uint32 type, bool isFolder,
                                Uint16 modifiers)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    if (!path)
        length = 0;
    // Copies: the questions below run the loop, and a disconnect meanwhile
    // frees the window's path and the caller's name.
    const std::string folderPath(static_cast<const char*>(length ? path : ""), length);
    Uint8 serverName[256];
    UMemory::Copy(serverName, name, Uint32(name[0]) + 1);
    name = serverName;
    path = folderPath.empty() ? nullptr : folderPath.data();
    const bool newServer = GetServerVersion() >= 182;
    if (!HasAccess(2) && !(newServer && HasAccess(39))) {
        MyCommandGates::Refuse(*this, P("\x20" "You are not allowed to download."));
        return;
    }
    if (isFolder && newServer && !MyCommandGates::HasAccessOrRefuse(*this, 39, P("\x28" "You are not allowed to download folders.")))
        return;
    if (!isFolder && !MyCommandGates::HasAccessOrRefuse(*this, 2, P("\x26" "You are not allowed to download files.")))
        return;
    if (type == kAliasType) {
        RunAlertResource(148, name);
        return;
    }
    StFileRef folder(GetDownloadsFolder());
    if (!folder.Get())
        return;
    // The server's name becomes one name this file system takes, inside the
    // downloads folder and nowhere else.
    Uint8 local[256];
    LocalName(name, local);
    if (local[0] == 0)
        return;
    const Uint8 noLevels[2] = {0, 0};
    StFileRef target(UFileSys::NewFromPathList(folder.Get(), noLevels, sizeof(noLevels), local, 0, nullptr));
    if (!target.Get())
        return;
    const bool queued = (options.opt & kOptQueueTransfers) != 0 || (modifiers & kModifierShift) != 0;
    SFileRef* ref = target.Get();
    bool resume = UMyDataFolder::FindPartialDownload(ref, isFolder);
    if (!resume && UFileSys::Exists(ref, nullptr))
        return; // an item of that name is the user's: never replaced unasked
    if (resume && !isFolder) {
        const Int16 answer = RunAlertResource(133, local);
        if (answer == 2)
            resume = false;
        else if (answer != 1)
            return;
        if (!IsLoggedIn())
            return; // the connection ended during the question
    }
    if (isFolder) {
        new CMyDownloadFldrTask(length ? path : nullptr, length, name, ref, resume, queued);
        return;
    }
    Uint8 onDisk[256];
    if (resume)
        UFileSys::GetName(ref, onDisk, nullptr);
    new CMyDownloadFileTask(length ? path : nullptr, length, name, resume ? onDisk : local, ref, resume, queued,
                            !resume, false);
}

void CMyApplication::DoGetFileInfo(CMyFileWin* window)
{
    if (!IsLoggedIn() || !window)
        return;
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    window->GetSelectedItem(name, &type, &creator, nullptr);
    if (name[0] == 0)
        return;
    Uint32 length = 0;
    bool mustFree = false;
    const Uint8* path = window->GetPath(length, mustFree);
    try {
        new CMyGetFileInfoTask(length ? path : nullptr, length, name);
    } catch (...) {
        if (mustFree)
            UMemory::Dispose(const_cast<Uint8*>(path));
        throw;
    }
    if (mustFree)
        UMemory::Dispose(const_cast<Uint8*>(path));
}

void CMyApplication::DoDeleteFile(CPstr name, const void* path, Uint32 length, bool isFolder)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    if (isFolder ? !MyCommandGates::HasAccessOrRefuse(*this, 6, P("\x26" "You are not allowed to delete folders."))
                 : !MyCommandGates::HasAccessOrRefuse(*this, 0, P("\x24" "You are not allowed to delete files.")))
        return;
    if (RunAlertResource(isFolder ? 147 : 140, name) != 1)
        return;
    new CMyDeleteFileTask(path && length ? path : nullptr, path ? length : 0, name, isFolder ? 1 : 0);
}

void CMyApplication::DoMoveOrAliasFile(CMyFileWin* window, Uint16 modifiers, CPstr name, const void* sourcePath,
                                       Uint32 sourceLength, const void* destPath, Uint32 destLength)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0)
        return;
    if (!sourcePath)
        sourceLength = 0;
    if (!destPath)
        destLength = 0;
    if (sourceLength == destLength && (destLength == 0 || UMemory::Equal(sourcePath, destPath, destLength)))
        return;
    // The item itself or a folder inside it is no destination.
    Uint32 itemLength = 0;
    void* item = UPathData::AppendName(sourcePath, sourceLength, name, itemLength);
    if (!item)
        return;
    const bool inside = IsSameOrInside(destPath, destLength, item, itemLength);
    UMemory::Dispose(item);
    if (inside)
        return;
    if ((modifiers & (kModifierAlt | kModifierControl)) == (kModifierAlt | kModifierControl)) {
        if (MyCommandGates::HasAccessOrRefuse(*this, 31, P("\x24" "You are not allowed to make aliases.")))
            new CMyMakeFileAliasTask(name, sourcePath, sourceLength, destPath, destLength);
        return;
    }
    new CMyMoveFileTask(name, sourcePath, sourceLength, destPath, destLength);
}

void CMyApplication::DoOpenDownloadFolder()
{
    StFileRef folder(GetDownloadsFolder());
    if (folder.Get() && folder.Get()->path)
        platform::shell::Open(std::string(folder.Get()->path, folder.Get()->length));
}

void CMyApplication::DoViewFile(CPstr name, const void* path, Uint32 length, Uint32 type, Uint32 creator,
                                Uint16 modifiers)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, 2, P("\x22" "You are not allowed to view files.")))
        return;
    const bool previewable = type == FourCC("TEXT") || type == FourCC("GIFf") || type == FourCC("JPEG")
                             || type == FourCC("PICT") || type == FourCC("BMP ");
    if (!previewable) {
        DoDownload(name, path, length, type, false, modifiers);
        return;
    }
    Uint8 local[256];
    LocalName(name, local);
    const bool queued = (options.opt & kOptQueueTransfers) != 0 || (modifiers & kModifierShift) != 0;
    new CMyViewFileTask(path && length ? path : nullptr, path ? length : 0, name, local, type, creator, queued, true);
}

namespace {

// One local item into the folder, resumed when its partial upload is there.
void UploadOne(CMyApplication& app, CMyFileWin* window, const void* path, Uint32 length, SFileRef* ref, bool queued)
{
    bool isFolder = false;
    if (!UFileSys::Exists(ref, &isFolder))
        return;
    Uint8 name[256];
    UFileSys::GetName(ref, name, nullptr);
    bool resume = window->HasItemInFolder(name, path, length, isFolder);
    if (resume && app.RunAlertResource(134, name) == 2)
        return;
    if (isFolder)
        new CMyUploadFldrTask(path, length, ref, resume, queued);
    else
        new CMyUploadFileTask(path, length, ref, resume, queued);
}

} // namespace

void CMyApplication::DoUploadFile(CMyFileWin* window, const void* path, Uint32 length, Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || !path || length == 0)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, 1, P("\x1E" "You are not allowed to upload.")))
        return;
    // The folder's path outlives the window while the dialog and the
    // question wait.
    std::string folder(static_cast<const char*>(path), length);
    StFileRef chosen(UFileSys::UserSelectFile(nullptr));
    if (!chosen.Get() || !IsLoggedIn())
        return;
    const bool queued = (options.opt & kOptQueueTransfers) != 0 || (modifiers & kModifierShift) != 0;
    UploadOne(*this, window, folder.data(), Uint32(folder.size()), chosen.Get(), queued);
}

void CMyApplication::DoUploadItems(CMyFileWin* window, const void* path, Uint32 length)
{
    if (!window)
        return;
    if (!IsLoggedIn()) {
        window->ClearDroppedRefs();
        return;
    }
    const bool newServer = GetServerVersion() >= 182;
    if (!HasAccess(1) && !(newServer && HasAccess(38))) {
        window->ClearDroppedRefs();
        MyCommandGates::Refuse(*this, P("\x1E" "You are not allowed to upload."));
        return;
    }
    std::string folder(static_cast<const char*>(path ? path : ""), path ? length : 0);
    CWindow* whole = window->GetFileWindow();
    const Uint64 serial = whole->GetSerial();
    const bool queued = (options.opt & kOptQueueTransfers) != 0;
    bool refused = false;
    try {
        while (CWindow::IsLive(whole, serial) && IsLoggedIn()) {
            StFileRef ref(window->TakeDroppedRef());
            if (!ref.Get())
                break;
            bool isFolder = false;
            if (!UFileSys::Exists(ref.Get(), &isFolder))
                continue;
            const bool allowed = isFolder ? (newServer ? HasAccess(38) : HasAccess(1)) : HasAccess(1);
            if (!allowed) {
                if (!refused)
                    MyCommandGates::Refuse(*this, isFolder ? P("\x26" "You are not allowed to upload folders.")
                                                           : P("\x24" "You are not allowed to upload files."));
                refused = true;
                continue;
            }
            UploadOne(*this, window, folder.empty() ? nullptr : folder.data(), Uint32(folder.size()), ref.Get(),
                      queued);
        }
    } catch (...) {
        if (CWindow::IsLive(whole, serial))
            window->ClearDroppedRefs();
        throw;
    }
    if (CWindow::IsLive(whole, serial))
        window->ClearDroppedRefs();
}

void CMyApplication::DoNewFolder(CMyFileWin* window, const void* path, Uint32 length)
{
    if (!IsLoggedIn() || !window)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, 5, P("\x26" "You are not allowed to create folders.")))
        return;
    std::string folder(static_cast<const char*>(path ? path : ""), path ? length : 0);
    StMyCommandDialog<CMyNewFolderWin> dialog(new CMyNewFolderWin(P("\x20" "Enter a name for the new folder:")));
    dialog->SetTitle(P("\x0D" "Create Folder"));
    dialog.Show();
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kLoggedIn);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return;
        if (hit == CMyNewFolderWin::kHitNameChanged) {
            dialog->UpdateButtons();
            continue;
        }
        if (hit == kDialogAction) {
            Uint8 name[256];
            name[0] = Uint8(UEditText::GetText(dialog->GetNameField()->GetEngine(), name + 1, 255));
            if (name[0] == 0)
                continue;
            new CMyNewFolderTask(folder.empty() ? nullptr : folder.data(), Uint32(folder.size()), name);
            return;
        }
    }
}

void CMyApplication::DoSaveFileInfo(CMyFileInfoWin* window)
{
    if (!IsLoggedIn() || !window)
        return;
    // One right for either field: commenting folders or files.
    if (window->IsFolder() ? !MyCommandGates::HasAccessOrRefuse(*this, 29, P("\x2D" "You are not allowed set comments for folders."))
                           : !MyCommandGates::HasAccessOrRefuse(*this, 28, P("\x2B" "You are not allowed set comments for files.")))
        return;
    Uint8 name[256], comment[256];
    window->GetFields(name, comment);
    if (name[0] == 0) {
        MyCommandGates::Beep();
        return;
    }
    if (comment[0] == 0) {
        comment[0] = 1; // a cleared comment is one zero byte
        comment[1] = 0;
    }
    if (!window->IsNameEdited())
        name[0] = 0;
    if (!window->IsCommentEdited())
        comment[0] = 0;
    new CMySetFileInfoTask(window->GetPath(), window->GetPathSize(), window->GetItemName(), name, comment);
    delete window;
}

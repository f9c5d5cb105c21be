// The file windows' own commands: a subfolder or the parent shown in the
// same window or a new one, a folder created with the name its dialog asks
// for, an item's information asked for and saved.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyNameDialog.h"
#include "client/app/commands/MyWindowPlacing.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyNewFolderTask.h"
#include "client/tasks/CMySetFileInfoTask.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/files/CMyNewFolderWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UWindow.h"

namespace {

// The current window is reused exactly when Alt says the opposite of the option.
bool Reuses(const CMyApplication& app, Uint16 modifiers)
{
    const bool separate = (app.options.opt & kOptSeparateFolderWindows) != 0;
    return ((modifiers & kModifierAlt) != 0) == separate;
}

// Shows path (owned from here on) titled title: the window that shows it
// already comes forward; else the current window takes it, or a new
// window of the preferred layout opens where the current one stands.
void ShowFolder(CMyApplication& app, CMyItemsWin* current, Uint8* path, Uint32 size, CPstr title, bool reuse)
{
    const Uint32 sum = path ? UMemory::AddBytes(path, size, 0) : 0;
    if (CMyItemsWin* shown = FindFileWinByPath(path, size, sum)) {
        UMemory::Dispose(path);
        shown->BringToFront(true);
        return;
    }
    CMyItemsWin* w = current;
    if (reuse) {
        current->SetPath(path, size, sum);
        current->SetTitle(title);
    } else {
        w = CMyItemsWin::New(kItemsFiles, app.options.fileLayout, app.mainWindow, path, size, sum);
        if (!w)
            return;
        SRect from;
        current->GetBounds(from);
        MyWindowPlacing::ShowAt(w, title, from);
    }
    w->LoadContents();
}

} // namespace

void CMyApplication::DoOpenFolderWin(CMyItemsWin* window, CPstr folderName, const void* parentPath, Uint32 parentSize,
                                     Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || !folderName || folderName[0] == 0)
        return;
    if (!parentPath)
        parentSize = 0;
    Uint32 size = 0;
    auto* path = static_cast<Uint8*>(UPathData::AppendName(parentPath, parentSize, folderName, size));
    ShowFolder(*this, window, path, size, folderName, Reuses(*this, modifiers));
}

void CMyApplication::DoOpenParentFolderWin(CMyItemsWin* window, Uint16 modifiers)
{
    if (!IsLoggedIn() || !window)
        return;
    const Uint32 size = window->GetPathLength();
    const Uint8* bytes = window->GetPathBytes();
    if (!bytes || size <= 2)
        return; // the root has no parent
    const bool reuse = Reuses(*this, modifiers);
    Uint32 parentSize = 0;
    auto* parent = static_cast<Uint8*>(UPathData::GetParent(bytes, size, parentSize));
    if (parent && parentSize > 2) {
        Uint8 title[256];
        title[0] = Uint8(UPathData::GetLastName(parent, parentSize, title + 1, 255));
        ShowFolder(*this, window, parent, parentSize, title, reuse);
        return;
    }
    UMemory::Dispose(parent);
    if (!reuse) {
        DoShowFiles();
        return;
    }
    if (CMyItemsWin* root = FindFileWinByPath(nullptr, 0, 0)) {
        root->BringToFront(true);
        return;
    }
    static constexpr CPstr kTitle = "Files"_pstr;
    window->SetPath(nullptr, 0, 0);
    window->SetTitle(kTitle);
    window->LoadContents();
}

void CMyApplication::DoNewFolder(CWindow* window, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window)
        return;
    if (!path)
        pathSize = 0;
    static constexpr CPstr kRefused = "You are not allowed to create folders."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateFolders, kRefused))
        return;
    static constexpr CPstr kPrompt = "Enter a name for the new folder:"_pstr;
    static constexpr CPstr kTitle = "Create Folder"_pstr;
    Uint8 name[256];
    if (RunNameDialog(new CMyNewFolderWin(kPrompt), kTitle, name))
        new CMyNewFolderTask(path, pathSize, name);
}

void CMyApplication::DoGetFileInfo(CWindow* window, CPstr name, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0)
        return;
    new CMyGetFileInfoTask(path, path ? pathSize : 0, name);
}

void CMyApplication::DoSaveFileInfo(CMyFileInfoWin* window)
{
    if (!IsLoggedIn() || !window)
        return;
    static constexpr CPstr kNoFolders = "You are not allowed set comments for folders."_pstr;
    static constexpr CPstr kNoFiles = "You are not allowed set comments for files."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, window->IsFolder() ? kAccessCommentFolders : kAccessCommentFiles,
                                           window->IsFolder() ? kNoFolders : kNoFiles))
        return;
    Uint8 name[256], comment[256];
    window->GetFields(name, comment);
    const bool nameEdited = window->IsNameEdited(), commentEdited = window->IsCommentEdited();
    if (name[0] == 0) {
        UAlert::Beep();
        return;
    }
    if (comment[0] == 0) {
        // An emptied comment travels as one zero byte, which clears it.
        comment[0] = 1;
        comment[1] = 0;
    }
    if (!nameEdited)
        name[0] = 0;
    if (!commentEdited)
        comment[0] = 0;
    new CMySetFileInfoTask(window->GetPath(), window->GetPathSize(), window->GetItemName(), name, comment);
    delete window;
}

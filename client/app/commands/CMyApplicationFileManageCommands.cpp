// The server's file tree changed or read again from a file window: an item
// dragged to another folder (moved, or with Ctrl+Alt made an alias),
// deleted after its question, or a folder listed again.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyMakeFileAliasTask.h"
#include "client/tasks/CMyMoveFileTask.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UWindow.h"

#include <cstring>

namespace {

// The path of the item itself, owned for one block.
struct StItemPath {
    void* bytes = nullptr;
    Uint32 size = 0;
    StItemPath(const void* folder, Uint32 folderSize, CPstr name)
    {
        bytes = UPathData::AppendName(folder, folderSize, name, size);
    }
    ~StItemPath() { UMemory::Dispose(bytes); }
};

// The destination is the item or lies inside it, at any depth: the level
// bytes after the counts compared over the whole item path, so a sibling
// whose name only begins the same (its length byte differs) is not inside.
bool IsInside(const void* item, Uint32 itemSize, const void* dest, Uint32 destSize)
{
    if (!item || itemSize < 2 || !dest || destSize < itemSize)
        return false;
    return std::memcmp(static_cast<const Uint8*>(item) + 2, static_cast<const Uint8*>(dest) + 2, itemSize - 2) == 0;
}

} // namespace

void CMyApplication::DoMoveOrAliasFile(CWindow* window, Uint16 modifiers, CPstr name, const void* path, Uint32 pathSize,
                                       const void* destPath, Uint32 destPathSize)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0)
        return;
    if (!path)
        pathSize = 0;
    if (!destPath)
        destPathSize = 0;
    if (pathSize == destPathSize && (pathSize == 0 || std::memcmp(path, destPath, pathSize) == 0))
        return; // dropped into the folder it is in
    StItemPath item(path, pathSize, name);
    if (IsInside(item.bytes, item.size, destPath, destPathSize))
        return;
    const bool alias = (modifiers & kModifierAlt) && (modifiers & (kModifierControl | 0x10));
    if (alias) {
        static constexpr CPstr kRefused = "You are not allowed to make aliases."_pstr;
        if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessMakeAliases, kRefused))
            return;
        new CMyMakeFileAliasTask(name, path, pathSize, destPath, destPathSize);
        return;
    }
    // The server decides who may move.
    new CMyMoveFileTask(name, path, pathSize, destPath, destPathSize);
}

void CMyApplication::DoDeleteFile(CPstr name, const void* path, Uint32 pathSize, bool isFolder)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    if (!path)
        pathSize = 0;
    static constexpr CPstr kNoFolders = "You are not allowed to delete folders."_pstr;
    static constexpr CPstr kNoFiles = "You are not allowed to delete files."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, isFolder ? kAccessDeleteFolders : kAccessDeleteFiles, isFolder ? kNoFolders : kNoFiles))
        return;
    if (RunAlertResource(isFolder ? kAlertDeleteFolder : kAlertDeleteFile, name) != 1)
        return;
    new CMyDeleteFileTask(path, pathSize, name, isFolder ? 1 : 0);
}

void CMyApplication::DoRequestFileList(const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn())
        return;
    if (!path)
        pathSize = 0;
    new CMyGetFileListTask(path, pathSize, true);
}

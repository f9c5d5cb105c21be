// The news tree's structure changed from a category window: a bundle or
// category deleted after its question, a category or bundle created with
// the name its dialog asks for.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyNameDialog.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/windows/files/CMyNewFolderWin.h"
#include "client/windows/news/CMyNewNewsCatWin.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"

namespace {

bool IsBundle(Uint16 type)
{
    return type == kNewsKindOldBundle || type == kNewsKindBundle;
}

bool IsCategory(Uint16 type)
{
    return type == kNewsKindOldCategory || type == kNewsKindCategory;
}

// The question or dialog waits while the connection may end and free the
// caller's window: the path goes on as a copy of its own.
struct StPathCopy {
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    StPathCopy(const void* path, Uint32 pathSize)
    {
        if (path && pathSize) {
            bytes = static_cast<Uint8*>(UMemory::NewCopy(path, pathSize));
            size = pathSize;
        }
    }
    ~StPathCopy() { UMemory::Dispose(bytes); }
    StPathCopy(const StPathCopy&) = delete;
    StPathCopy& operator=(const StPathCopy&) = delete;
};

} // namespace

void CMyApplication::DoDeleteNewsItem(CWindow* window, CPstr name, const void* path, Uint32 pathSize, Uint16 type)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0 || !(IsBundle(type) || IsCategory(type)))
        return;
    // A bundle of the older listing needs its own right and that of
    // categories; every other item that of categories alone.
    static constexpr CPstr kNoBundles = "You are not allowed to delete news bundles."_pstr;
    static constexpr CPstr kNoCategories = "You are not allowed to delete news categories."_pstr;
    if (type == kNewsKindOldBundle && !MyCommandGates::HasAccessOrRefuse(*this, kAccessDeleteNewsBundles, kNoBundles))
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessDeleteCategories, kNoCategories))
        return;
    static constexpr CPstr kBundleWord = "news bundle"_pstr;
    static constexpr CPstr kItemWord = "news item"_pstr;
    const StPathCopy copy(path, pathSize);
    // Only the older listing's bundle is named a bundle.
    if (RunAlertResource(kAlertDeleteNewsItem, type == kNewsKindOldBundle ? kBundleWord : kItemWord, name) == 2)
        return;
    if (!IsLoggedIn())
        return; // the connection ended during the question
    new CMyDeleteNewsFldrItemTask(name, type, copy.bytes, copy.size);
}

void CMyApplication::DoNewNewsCategory(CWindow* window, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window)
        return;
    static constexpr CPstr kRefused = "You are not allowed to create news categories."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateCategories, kRefused))
        return;
    const StPathCopy copy(path, pathSize);
    Uint8 name[256];
    if (RunNameDialog(new CMyNewNewsCatWin, nullptr, name))
        new CMyNewNewsCatTask(copy.bytes, copy.size, name);
}

void CMyApplication::DoNewNewsBundle(CWindow* window, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window)
        return;
    static constexpr CPstr kRefused = "You are not allowed to create news bundles."_pstr;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateNewsBundles, kRefused))
        return;
    static constexpr CPstr kPrompt = "Enter a name for the new news bundle:"_pstr;
    static constexpr CPstr kTitle = "Create News Folder"_pstr;
    const StPathCopy copy(path, pathSize);
    Uint8 name[256];
    if (RunNameDialog(new CMyNewFolderWin(kPrompt), kTitle, name))
        new CMyNewNewsFldrTask(copy.bytes, copy.size, name);
}

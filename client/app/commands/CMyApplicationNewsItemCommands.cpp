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

namespace {

bool IsBundle(Uint16 type)
{
    return type == 1 || type == 2;
}

bool IsCategory(Uint16 type)
{
    return type == 10 || type == 3;
}

} // namespace

void CMyApplication::DoDeleteNewsItem(CWindow* window, CPstr name, const void* path, Uint32 pathSize, Uint16 type)
{
    if (!IsLoggedIn() || !window || !name || name[0] == 0 || !(IsBundle(type) || IsCategory(type)))
        return;
    if (!path)
        pathSize = 0;
    // Bundles of both listing forms need their own right, categories theirs.
    static const Uint8 kNoBundles[] = "\x2B" "You are not allowed to delete news bundles.";
    static const Uint8 kNoCategories[] = "\x2E" "You are not allowed to delete news categories.";
    if (!MyCommandGates::HasAccessOrRefuse(*this, IsBundle(type) ? 37 : 35, IsBundle(type) ? kNoBundles : kNoCategories))
        return;
    static const Uint8 kBundleWord[] = "\x0B" "news bundle";
    static const Uint8 kItemWord[] = "\x09" "news item";
    if (RunAlertResource(kAlertDeleteNewsItem, type == 1 ? kBundleWord : kItemWord, name) == 2)
        return;
    if (!IsLoggedIn())
        return; // the connection ended during the question
    new CMyDeleteNewsFldrItemTask(name, type, path, pathSize);
}

void CMyApplication::DoNewNewsCategory(CWindow* window, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window)
        return;
    if (!path)
        pathSize = 0;
    static const Uint8 kRefused[] = "\x2E" "You are not allowed to create news categories.";
    if (!MyCommandGates::HasAccessOrRefuse(*this, 34, kRefused))
        return;
    Uint8 name[256];
    if (RunNameDialog(CMyNewNewsCatWin::New(), nullptr, name))
        new CMyNewNewsCatTask(path, pathSize, name);
}

void CMyApplication::DoNewNewsBundle(CWindow* window, const void* path, Uint32 pathSize)
{
    if (!IsLoggedIn() || !window)
        return;
    if (!path)
        pathSize = 0;
    static const Uint8 kRefused[] = "\x2B" "You are not allowed to create news bundles.";
    if (!MyCommandGates::HasAccessOrRefuse(*this, 36, kRefused))
        return;
    static const Uint8 kPrompt[] = "\x25" "Enter a name for the new news bundle:";
    static const Uint8 kTitle[] = "\x12" "Create News Folder";
    Uint8 name[256];
    if (RunNameDialog(new CMyNewFolderWin(kPrompt), kTitle, name))
        new CMyNewNewsFldrTask(path, pathSize, name);
}

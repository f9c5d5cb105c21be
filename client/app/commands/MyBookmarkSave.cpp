#include "client/app/commands/MyBookmarkSave.h"

#include "client/app/UMyDataFolder.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"

namespace {

constexpr Uint8 kExtension[] = ".mbm";
constexpr CPstr kPrompt = "Save Bookmark As:"_pstr;

} // namespace

namespace MyBookmarkSave {

void ProposedName(CPstr base, Pstr out)
{
    const Uint32 n = base ? (base[0] > 251 ? 251 : base[0]) : 0;
    if (n)
        UMemory::Copy(out + 1, base + 1, n);
    UMemory::Copy(out + 1 + n, kExtension, 4);
    out[0] = Uint8(n + 4);
}

SFileRef* AskFile(CPstr base)
{
    Uint8 name[256];
    ProposedName(base, name);
    StFileRef folder(UMyDataFolder::NewProgramItemRef("Bookmarks"));
    bool isFolder = false;
    if (folder.Get() && !(UFileSys::Exists(folder.Get(), &isFolder) && isFolder))
        folder.Reset(nullptr);
    return UFileSys::UserSaveFile(folder.Get(), name, kPrompt);
}

} // namespace MyBookmarkSave

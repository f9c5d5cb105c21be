// The account list of any bytes through the administrator window: the
// reply read by SetAccountList, then edits steered by the input (add,
// modify, delete, a right's box, revert), BuildChanges, ChangesSaved and
// Revert. Every change list must be well formed (fields 101 whose data are
// whole field lists), nothing may stay modified after ChangesSaved, and the
// list built after it must be empty.
//
// Input: byte 0 the user's account rights (bits 14 to 17 from its low four
// bits), byte 1 the number of edit steps, then that many step bytes, then
// the reply's field list.
#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "client/windows/admin/CMyAdminAccessCheckBoxView.h"
#include "client/windows/admin/CMyAdminUserAccessView.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/MyAccessTable.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "platform/graphics/font.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/OffscreenScreen.h"

#include <memory>
#include <string>

namespace {

struct FixedFonts {
    FixedFonts()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    }
};

struct World : FixedFonts {
    OffscreenScreen screen;
    std::string folder = FuzzTempFolder("mirolan-fuzz-accounts");
    CMyApplication* app;
    FakeAlerts alerts;
    World()
    {
        UMyDataFolder::SetProgramFolder(folder);
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
    }
};

Uint16 Word(const Uint8* p)
{
    return Uint16(p[0] << 8 | p[1]);
}

// A field list that holds exactly its fields; each of them, when nested,
// the same.
bool WellFormed(const Uint8* p, Uint32 n, bool nested)
{
    if (n < 2)
        return false;
    const Uint32 count = Word(p);
    Uint32 at = 2;
    for (Uint32 i = 0; i < count; i++) {
        if (at + 4 > n)
            return false;
        const Uint16 id = Word(p + at), size = Word(p + at + 2);
        at += 4;
        if (at + size > n || size == 0)
            return false;
        if (nested && (id != 101 || !WellFormed(p + at, size, false)))
            return false;
        at += size;
    }
    return at == n;
}

Uint32 Check(UFieldData* changes)
{
    SHandle h = UFieldData::GetHandle(changes);
    const Uint32 n = UMemory::GetHandleSize(h);
    const Uint8* p = UMemory::Lock(h);
    const bool good = WellFormed(p, n, true);
    const Uint32 count = n >= 2 ? Word(p) : 0;
    UMemory::Unlock(h);
    UFieldData::Dispose(changes);
    if (!good)
        __builtin_trap();
    return count;
}

void Step(CMyAdminWin& w, Uint8 op)
{
    CMyAdminUserTreeView* tree = w.GetTree();
    const Uint32 rows = tree->GetNodeCount();
    const Uint8 login[] = {3, 'n', 'e', Uint8('a' + op % 26)};
    switch (op % 7) {
    case 0:
        w.AddAccount("New"_pstr, login, "pw"_pstr);
        break;
    case 1:
        tree->DeselectAll();
        tree->SelectItem(rows ? 1 + (op / 7) % rows : 0, true);
        break;
    case 2:
        tree->SelectItem(rows ? 1 + (op / 7) % rows : 0, true);
        break;
    case 3:
        w.ModifySelectedAccount("Name"_pstr, login, (op & 0x80) ? nullptr : login);
        break;
    case 4:
        w.DeleteSelectedAccounts();
        break;
    case 5:
        if (CMyAdminAccessCheckBoxView* box = w.GetPanel()->GetBox((op / 7) % kAccessBoxCount); box && box->IsEnabled())
            box->NextMark();
        break;
    default:
        if (op & 0x80)
            w.Revert();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 2 || size > 1 << 16)
        return 0;
    std::fill(std::begin(world.app->accessBits), std::end(world.app->accessBits), 0xFF);
    for (Uint32 bit = 0; bit < 4; bit++)
        MyAccessSet::Set(world.app->accessBits, 14 + bit, (data[0] >> bit) & 1);
    const Uint32 steps = data[1];
    if (size < 2 + steps)
        return 0;
    const Uint8* script = data + 2;
    const Uint8* reply = script + steps;
    const Uint32 replySize = Uint32(size - 2 - steps);

    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(reply, Int32(replySize)), 0);
    auto w = std::make_unique<CMyAdminWin>(nullptr);
    const bool read = w->SetAccountList(list);
    UFieldData::Dispose(list);
    if (read) {
        FuzzReached();
        for (Uint32 i = 0; i < steps; i++)
            Step(*w, script[i]);
        Check(w->BuildChanges());
        w->ChangesSaved();
        if (w->IsModified())
            __builtin_trap();
        if (Check(w->BuildChanges()) != 0)
            __builtin_trap();
        for (Uint32 i = 0; i < steps; i++)
            Step(*w, Uint8(script[i] ^ 0x55));
        w->Revert();
        if (w->IsModified())
            __builtin_trap();
    }
    world.alerts.shown.clear();
    return 0;
}

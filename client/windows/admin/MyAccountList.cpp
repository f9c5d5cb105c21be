#include "client/windows/admin/MyAccountList.h"

#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <memory>

namespace {

struct ListDeleter {
    void operator()(UFieldData* list) const { UFieldData::Dispose(list); }
};
using ListPtr = std::unique_ptr<UFieldData, ListDeleter>;

void Complement(Uint8* bytes, Uint32 n)
{
    for (Uint32 i = 0; i < n; i++)
        bytes[i] = Uint8(~bytes[i]);
}

void AddComplemented(UFieldData* list, Uint16 id, const Uint8* text, Uint32 n)
{
    Uint8 copy[SMyAccountRecord::kLoginRoom];
    if (n > sizeof(copy))
        n = sizeof(copy);
    for (Uint32 i = 0; i < n; i++)
        copy[i] = Uint8(~text[i]);
    UFieldData::AddField(list, id, copy, n);
}

// The embedded list's bytes appended as one field 101 of the change list.
void AddEmbedded(UFieldData* changes, UFieldData* entry)
{
    SHandle h = UFieldData::GetHandle(entry);
    const Uint32 size = UMemory::GetHandleSize(h);
    const Uint8* p = UMemory::Lock(h);
    try {
        UFieldData::AddField(changes, kFieldData, p, size);
    } catch (...) {
        UMemory::Unlock(h);
        throw;
    }
    UMemory::Unlock(h);
}

} // namespace

namespace MyAccountList {

void ReadAccount(UFieldData* scratch, const Uint8* data, Uint32 size, SMyAdminUserInfo& out)
{
    if (!scratch || !data || size == 0)
        return;
    if (size > kMaxEmbedded)
        size = kMaxEmbedded;
    // One handle serves every account: its bytes replaced, its index dropped.
    SHandle h = UFieldData::GetHandle(scratch);
    UMemory::SetHandleData(h, data, Int32(size));
    UFieldData::SetHandle(scratch, h, 0);
    Uint8 text[SMyAccountRecord::kNameRoom];
    Uint32 n = UFieldData::GetField(scratch, kFieldUserName, text, SMyAccountRecord::kNameRoom);
    out.edited.SetName(text, n);
    n = UFieldData::GetField(scratch, kFieldUserLogin, text, SMyAccountRecord::kLoginRoom);
    Complement(text, n);
    out.edited.SetLogin(text, n);
    if (UFieldData::GetField(scratch, kFieldUserPassword, text, 1) > 0)
        out.edited.SetPasswordUnchanged();
    UFieldData::GetField(scratch, kFieldUserAccess, out.edited.Access(), 8);
}

void AddDeletion(UFieldData* changes, const SMyAccountRecord& saved)
{
    ListPtr entry(UFieldData::New());
    AddComplemented(entry.get(), kFieldData, saved.Login(), saved.LoginLength());
    AddEmbedded(changes, entry.get());
}

void AddChange(UFieldData* changes, const SMyAdminUserInfo& row)
{
    ListPtr entry(UFieldData::New());
    if (!row.IsNew())
        AddComplemented(entry.get(), kFieldData, row.saved.Login(), row.saved.LoginLength());
    AddComplemented(entry.get(), kFieldUserLogin, row.edited.Login(), row.edited.LoginLength());
    UFieldData::AddField(entry.get(), kFieldUserPassword, row.edited.Password(), row.edited.PasswordLength());
    UFieldData::AddField(entry.get(), kFieldUserName, row.edited.Name(), row.edited.NameLength());
    UFieldData::AddField(entry.get(), kFieldUserAccess, row.edited.Access(), 8);
    AddEmbedded(changes, entry.get());
}

} // namespace MyAccountList

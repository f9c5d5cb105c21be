/*
 * Converts between the embedded field lists that describe accounts and the records held for them.
 * Reading walks an account's bytes once and takes out name, login, access and whether there is a
 * password, turning to slower lookups only when a field repeats. Writing gathers each deletion or
 * change in a fixed buffer and appends it to the request as one field. Logins are complemented
 * byte by byte in both directions; the other values are copied as they are.
 */
#include "client/windows/admin/MyAccountList.h"

#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <algorithm>
#include <cstring>

namespace {

// Its own inverse, so the same step encodes and decodes: 0x61 becomes 0x9E and 0x9E becomes 0x61
// again.
void Complement(Uint8* bytes, Uint32 n)
{
    for (Uint32 i = 0; i < n; i++)
        bytes[i] = Uint8(~bytes[i]);
}

// The read through the list's own lookups, for an embedded list that
// repeats a field: which of the two counts is the lookups' to say.
void ReadByLookup(UFieldData* scratch, const Uint8* data, Uint32 size, SMyAccountEntry& out)
{
    // One handle serves every account: its bytes replaced, its index dropped.
    SHandle h = UFieldData::GetHandle(scratch);
    UMemory::SetHandleData(h, data, Int32(size));
    UFieldData::SetHandle(scratch, h, 0);
    Uint8 text[SMyAccountRecord::kNameRoom];
    Uint32 n = UFieldData::GetField(scratch, kFieldUserName, text, SMyAccountRecord::kNameRoom);
    out.SetName(text, n);
    n = UFieldData::GetField(scratch, kFieldUserLogin, text, SMyAccountRecord::kLoginRoom);
    Complement(text, n);
    out.SetLogin(text, n);
    // One byte is enough, since only the presence of a password counts; its content is not kept.
    if (UFieldData::GetField(scratch, kFieldUserPassword, text, 1) > 0)
        out.SetPasswordUnchanged();
    UFieldData::GetField(scratch, kFieldUserAccess, out.Access(), 8);
}

// The embedded list of a change, written in place: five fields at most,
// none longer than a name.
class EntryBytes {
public:
    void Add(Uint16 id, const Uint8* data, Uint32 n)
    {
        if (n == 0)
            return; // as AddField: an empty value adds nothing
        mLength += UFieldData::WriteField(mBytes + mLength, id, data, n);
        mCount++;
    }
    void AddComplemented(Uint16 id, const Uint8* text, Uint32 n)
    {
        // Complemented in a copy, because the text belongs to a record that must stay readable.
        Uint8 copy[SMyAccountRecord::kLoginRoom];
        if (n > sizeof(copy))
            n = sizeof(copy);
        for (Uint32 i = 0; i < n; i++)
            copy[i] = Uint8(~text[i]);
        Add(id, copy, n);
    }
    // Appended as one field 101 of the change list.
    void AddTo(UFieldData* changes)
    {
        mBytes[0] = Uint8(mCount >> 8);
        mBytes[1] = Uint8(mCount);
        UFieldData::AddField(changes, kFieldData, mBytes, mLength);
    }

private:
    // Two bytes for the count, then 4 bytes of header per field: three values of login size (saved
    // login, new login, password), one name and one access set. Add does not check the room, so
    // another field in an entry needs its space added here.
    static constexpr Uint32 kRoom = 2 + 3 * (4 + SMyAccountRecord::kLoginRoom) + (4 + SMyAccountRecord::kNameRoom)
                                    + (4 + SMyAccountRecord::kAccessSize);
    Uint8 mBytes[kRoom];
    // Starts past the two count bytes, which AddTo fills in, high byte first, once the number of
    // fields is known.
    Uint32 mLength = 2;
    Uint16 mCount = 0;
};

} // namespace

namespace MyAccountList {

void ReadAccount(UFieldData* scratch, const Uint8* data, Uint32 size, SMyAccountEntry& out)
{
    if (!scratch || !data || size == 0)
        return;
    // Cut before either way of reading, so the walk and the lookups see the same bytes.
    if (size > kMaxEmbedded)
        size = kMaxEmbedded;
    // One walk over the bytes where they lie finds the four fields.
    struct SFound {
        // Points into the caller's bytes without copying, and also marks the field as seen.
        const Uint8* data = nullptr;
        Uint32 size = 0;
    } name, login, password, access;
    bool repeated = false;
    UFieldData::ForEachField(data, size, [&](Uint16 id, const Uint8* d, Uint32 n) {
        SFound* f = id == kFieldUserName       ? &name
                    : id == kFieldUserLogin    ? &login
                    : id == kFieldUserPassword ? &password
                    : id == kFieldUserAccess   ? &access
                                               : nullptr;
        if (!f)
            return;
        // A pointer already set means a second occurrence: with two logins, the second finds
        // login.data filled and sends the whole account to ReadByLookup.
        repeated = repeated || f->data;
        f->data = d;
        f->size = n;
    });
    if (repeated) {
        ReadByLookup(scratch, data, size, out);
        return;
    }
    out.SetName(name.data, std::min(name.size, SMyAccountRecord::kNameRoom));
    Uint8 text[SMyAccountRecord::kLoginRoom];
    const Uint32 n = std::min(login.size, SMyAccountRecord::kLoginRoom);
    for (Uint32 i = 0; i < n; i++)
        text[i] = Uint8(~login.data[i]);
    out.SetLogin(text, n);
    if (password.size > 0)
        out.SetPasswordUnchanged();
    // A longer set is cut to the record's size; a shorter one fills only the leading bytes, and
    // the rest keep what out already held.
    if (access.size > 0)
        std::memcpy(out.Access(), access.data, std::min(access.size, SMyAccountRecord::kAccessSize));
}

void AddDeletion(UFieldData* changes, const SMyAccountRecord& saved)
{
    EntryBytes entry;
    // The saved login alone marks a deletion; an entry from AddChange also carries at least the
    // access set. The saved login is used because an edited one may not be known to the server.
    entry.AddComplemented(kFieldData, saved.Login(), saved.LoginLength());
    entry.AddTo(changes);
}

void AddChange(UFieldData* changes, const SMyAdminUserInfo& row)
{
    EntryBytes entry;
    // Names the account to change by its saved login, so that a changed login can still be matched
    // to it. A new row has no such account and goes without this field.
    if (!row.IsNew())
        entry.AddComplemented(kFieldData, row.saved.Login(), row.saved.LoginLength());
    entry.AddComplemented(kFieldUserLogin, row.edited.Login(), row.edited.LoginLength());
    // An empty password or name adds no field at all, through the length test in Add.
    entry.Add(kFieldUserPassword, row.edited.Password(), row.edited.PasswordLength());
    entry.Add(kFieldUserName, row.edited.Name(), row.edited.NameLength());
    entry.Add(kFieldUserAccess, row.edited.Access(), SMyAccountRecord::kAccessSize);
    entry.AddTo(changes);
}

} // namespace MyAccountList

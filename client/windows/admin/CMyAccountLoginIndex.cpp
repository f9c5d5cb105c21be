#include "client/windows/admin/CMyAccountLoginIndex.h"

#include "client/windows/admin/SMyAdminUserInfo.h"
#include "framework/base/UText.h"

namespace {

// Half full at most, so a probe ends soon at an empty slot.
constexpr Uint32 kMinCapacity = 16;

// The mark of a freed slot: an address that is no row's, never read.
char gTombstoneMark;

Uint32 CapacityFor(Uint32 rows)
{
    Uint32 capacity = kMinCapacity;
    while (capacity / 2 <= rows)
        capacity *= 2;
    return capacity;
}

} // namespace

Uint32 CMyAccountLoginIndex::Cut(Uint32 length)
{
    return length < SMyAccountEntry::kLoginRoom ? length : SMyAccountEntry::kLoginRoom;
}

Uint32 CMyAccountLoginIndex::Hash(const Uint8* login, Uint32 length)
{
    Uint32 h = 2166136261u;
    for (Uint32 i = 0; i < length; i++)
        h = (h ^ UText::ToLower(login[i])) * 16777619u;
    return h;
}

bool CMyAccountLoginIndex::Holds(const SMyAdminUserInfo* row, const Uint8* login, Uint32 length)
{
    return row->edited.LoginLength() == length && UText::CompareNoCaseN(row->edited.Login(), login, length) == 0;
}

SMyAdminUserInfo* CMyAccountLoginIndex::Tombstone()
{
    return reinterpret_cast<SMyAdminUserInfo*>(&gTombstoneMark);
}

void CMyAccountLoginIndex::Clear()
{
    mSlots.clear();
    mRows = mTombstones = 0;
}

void CMyAccountLoginIndex::Reserve(Uint32 rows)
{
    const Uint32 capacity = CapacityFor(mRows + rows);
    if (capacity > mSlots.size())
        Rebuild(capacity);
}

Uint32 CMyAccountLoginIndex::HashOf(const SMyAdminUserInfo* row)
{
    return Hash(row->edited.Login(), Cut(row->edited.LoginLength()));
}

void CMyAccountLoginIndex::Add(SMyAdminUserInfo* row, Uint32 hash)
{
    MakeRoom();
    Put(hash, row);
}

void CMyAccountLoginIndex::Remove(const SMyAdminUserInfo* row)
{
    const Uint32 length = Cut(row->edited.LoginLength());
    Erase(Hash(row->edited.Login(), length), row);
}

void CMyAccountLoginIndex::Move(SMyAdminUserInfo* row, const Uint8* login, Uint32 length)
{
    length = Cut(length);
    const Uint32 oldLength = Cut(row->edited.LoginLength());
    if (length == oldLength && UText::CompareNoCaseN(row->edited.Login(), login, length) == 0)
        return;
    MakeRoom();
    Erase(Hash(row->edited.Login(), oldLength), row);
    Put(Hash(login, length), row);
}

void CMyAccountLoginIndex::MakeRoom()
{
    if ((mRows + mTombstones + 1) * 2 > mSlots.size())
        Rebuild(CapacityFor(mRows + 1));
}

void CMyAccountLoginIndex::Rebuild(Uint32 capacity)
{
    std::vector<SSlot> old(capacity, SSlot{0, nullptr});
    old.swap(mSlots); // the new table in place, the rows still in old
    mRows = mTombstones = 0;
    for (const SSlot& s : old)
        if (s.row && s.row != Tombstone())
            Put(s.hash, s.row);
}

void CMyAccountLoginIndex::Put(Uint32 hash, SMyAdminUserInfo* row)
{
    Uint32 i = hash & Mask();
    while (mSlots[i].row && mSlots[i].row != Tombstone())
        i = (i + 1) & Mask();
    if (mSlots[i].row == Tombstone())
        mTombstones--;
    mSlots[i] = {hash, row};
    mRows++;
}

void CMyAccountLoginIndex::Erase(Uint32 hash, const SMyAdminUserInfo* row)
{
    if (mSlots.empty())
        return;
    for (Uint32 i = hash & Mask(); mSlots[i].row; i = (i + 1) & Mask())
        if (mSlots[i].row == row) {
            mSlots[i].row = Tombstone();
            mRows--;
            mTombstones++;
            return;
        }
}

/*
 * Keeps three separate lists of entries, one per kind, each entry pairing a copied key with a
 * listing object the cache owns. The public calls at the end only pick the kind and pass on to
 * Add, Get or Expire, which share Find for the look-up. Expiring hides an entry without removing
 * it, and a later Add under the same key fills it again.
 */
#include "client/app/CMyCacheList.h"

#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"

struct CMyCacheList::SEntry {
    Uint8* key = nullptr;
    Uint32 keyLength = 0;
    // Compared before the bytes, so that most mismatches cost no byte comparison; equal sums alone
    // do not prove equal keys.
    Uint32 keySum = 0;
    UFieldData* listing = nullptr;
    bool stale = false;
};

namespace {

void FreeKey(Uint8*& key)
{
    UMemory::Dispose(key);
    key = nullptr;
}

} // namespace

CMyCacheList::~CMyCacheList()
{
    Clear();
}

void CMyCacheList::Clear()
{
    for (CPtrList& list : mLists) {
        SEntry* e;
        for (Uint32 i = 0; list.GetNext(i, e);) {
            UMemory::Dispose(e->key);
            UFieldData::Dispose(e->listing);
            delete e;
        }
        list.Clear();
    }
}

Uint32 CMyCacheList::GetCount(Uint32 kind) const
{
    // Stale entries count too, since they stay in the list.
    return kind < kKindCount ? mLists[kind].GetCount() : 0;
}

CMyCacheList::SEntry* CMyCacheList::Find(Uint32 kind, const void* key, Uint32 keyLength) const
{
    if (!key)
        keyLength = 0;
    Uint32 sum = keyLength ? UMemory::AddBytes(key, keyLength, 0) : 0;
    SEntry* e;
    for (Uint32 i = 0; mLists[kind].GetNext(i, e);) {
        // With length 0 the byte comparison is skipped, as both keys are then null.
        if (e->keySum == sum && e->keyLength == keyLength && (keyLength == 0 || UMemory::Equal(e->key, key, keyLength)))
            return e;
    }
    return nullptr;
}

void CMyCacheList::Add(Uint32 kind, const void* key, Uint32 keyLength, UFieldData* listing)
{
    if (!key)
        keyLength = 0;
    CPtrList& list = mLists[kind];
    if (SEntry* found = Find(kind, key, keyLength)) {
        // The entry keeps its place in the list, so a refreshed listing is not evicted any later.
        UFieldData::SetHandle(found->listing, UFieldData::DetachHandle(listing), 0);
        found->stale = false;
        return;
    }

    // Copied before the list is touched: if this throws, no entry has been evicted yet.
    Uint8* keyCopy = keyLength ? static_cast<Uint8*>(UMemory::NewCopy(key, keyLength)) : nullptr;
    SEntry* e;
    if (list.GetCount() >= kMaxPerKind) {
        // Positions start at 1, so this is the oldest entry. Its listing object is reused, so a
        // pointer Get gave out for the old key now belongs to the new one.
        e = static_cast<SEntry*>(list.RemoveItemAt(1));
        FreeKey(e->key);
    } else {
        e = new SEntry;
        try {
            e->listing = UFieldData::New();
        } catch (...) {
            delete e;
            UMemory::Dispose(keyCopy);
            throw;
        }
    }
    e->key = keyCopy;
    e->keyLength = keyLength;
    e->keySum = keyLength ? UMemory::AddBytes(key, keyLength, 0) : 0;
    e->stale = false;
    try {
        UFieldData::SetHandle(e->listing, UFieldData::DetachHandle(listing), 0);
        list.AddItem(e);
    } catch (...) {
        // The entry is in no list at this point, so nothing else would free it.
        UMemory::Dispose(e->key);
        UFieldData::Dispose(e->listing);
        delete e;
        throw;
    }
}

UFieldData* CMyCacheList::Get(Uint32 kind, const void* key, Uint32 keyLength) const
{
    SEntry* e = Find(kind, key, keyLength);
    return e && !e->stale ? e->listing : nullptr;
}

bool CMyCacheList::Expire(Uint32 kind, const void* key, Uint32 keyLength)
{
    SEntry* e = Find(kind, key, keyLength);
    if (e)
        e->stale = true;
    // True also when the entry was stale already.
    return e != nullptr;
}

void CMyCacheList::AddFileList(const void* k, Uint32 n, UFieldData* l) { Add(kFiles, k, n, l); }
void CMyCacheList::AddNewsCatList(const void* k, Uint32 n, UFieldData* l) { Add(kNewsCats, k, n, l); }
void CMyCacheList::AddArticleList(const void* k, Uint32 n, UFieldData* l) { Add(kArticles, k, n, l); }
UFieldData* CMyCacheList::GetFileList(const void* k, Uint32 n) const { return Get(kFiles, k, n); }
UFieldData* CMyCacheList::GetNewsCatList(const void* k, Uint32 n) const { return Get(kNewsCats, k, n); }
UFieldData* CMyCacheList::GetArticleList(const void* k, Uint32 n) const { return Get(kArticles, k, n); }
bool CMyCacheList::ExpireFileList(const void* k, Uint32 n) { return Expire(kFiles, k, n); }
bool CMyCacheList::ExpireNewsCatList(const void* k, Uint32 n) { return Expire(kNewsCats, k, n); }
bool CMyCacheList::ExpireArticleList(const void* k, Uint32 n) { return Expire(kArticles, k, n); }

// The cache of server listings, so that windows showing a path again need no
// new request: folder listings, news bundle listings and article lists, at
// most 30 of each, keyed by the protocol path bytes (null and 0 for the root).
// When a kind is full, the entry added first makes room.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/UTypes.h"

class UFieldData;

class CMyCacheList {
public:
    static constexpr Uint32 kMaxPerKind = 30;

    CMyCacheList() = default;
    virtual ~CMyCacheList();
    CMyCacheList(const CMyCacheList&) = delete;
    CMyCacheList& operator=(const CMyCacheList&) = delete;

    // The cache takes over the listing's data; the caller's list is left empty.
    void AddFileList(const void* key, Uint32 keyLength, UFieldData* listing);
    void AddNewsCatList(const void* key, Uint32 keyLength, UFieldData* listing);
    void AddArticleList(const void* key, Uint32 keyLength, UFieldData* listing);

    // The cached listing (still owned by the cache); null when none or stale.
    UFieldData* GetFileList(const void* key, Uint32 keyLength) const;
    UFieldData* GetNewsCatList(const void* key, Uint32 keyLength) const;
    UFieldData* GetArticleList(const void* key, Uint32 keyLength) const;

    // Marks the entry stale; whether there was one.
    bool ExpireFileList(const void* key, Uint32 keyLength);
    bool ExpireNewsCatList(const void* key, Uint32 keyLength);
    bool ExpireArticleList(const void* key, Uint32 keyLength);

    void Clear();
    Uint32 GetCount(Uint32 kind) const;

    enum { kFiles = 0, kNewsCats = 1, kArticles = 2, kKindCount = 3 };

private:
    struct SEntry;
    SEntry* Find(Uint32 kind, const void* key, Uint32 keyLength) const;
    void Add(Uint32 kind, const void* key, Uint32 keyLength, UFieldData* listing);
    UFieldData* Get(Uint32 kind, const void* key, Uint32 keyLength) const;
    bool Expire(Uint32 kind, const void* key, Uint32 keyLength);

    CPtrList mLists[kKindCount];
};

// The protocol path a window shows, with the sum of its bytes for quick
// comparison. The object owns the bytes (allocated with UMemory::New).
#pragma once

#include "framework/base/UTypes.h"

class CMyPathData {
public:
    // Takes over bytes (no copy); a sum of 0 with bytes given is computed.
    CMyPathData(void* bytes = nullptr, Uint32 length = 0, Uint32 sum = 0);
    virtual ~CMyPathData();
    CMyPathData(const CMyPathData&) = delete;
    CMyPathData& operator=(const CMyPathData&) = delete;

    // Frees the old bytes and takes over the new ones.
    void SetPath(void* bytes, Uint32 length, Uint32 sum);
    // Equal length and bytes (the sum is for callers that compare it first).
    bool IsSamePath(const void* bytes, Uint32 length) const;

    const Uint8* GetPath() const { return mBytes; }
    Uint32 GetLength() const { return mLength; }
    Uint32 GetSum() const { return mSum; }
    // For a view that follows the path as it changes (the file tree's root).
    const Uint8* const* GetPathField() const { return &mBytes; }
    const Uint32* GetLengthField() const { return &mLength; }

private:
    Uint8* mBytes = nullptr;
    Uint32 mLength = 0;
    Uint32 mSum = 0;
};

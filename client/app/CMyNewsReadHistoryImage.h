// The copy a flush or an eviction of the read history makes its changes on,
// held in memory: the file as it was, then every block written where the
// history puts it, and at the end the whole written beside the file in one
// piece, synced and renamed over it. The file system syncs one write of the
// whole far faster than the hundreds of small ones a flush makes.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <vector>

class CMyNewsReadHistoryImage {
public:
    // Exactly count bytes at position, or kErrorCorruptData.
    void Read(Uint64 position, void* buffer, Uint32 count) const;
    // Past the end the image grows, zero-filled; beyond 4 GiB kErrorOutOfRange.
    void Write(Uint64 position, const void* data, Uint32 count);
    // The count bytes at position, grown as Write grows them, to be filled in
    // place; valid until the image next grows.
    Uint8* Span(Uint64 position, Uint32 count);
    // Room for a size of this many bytes without moving (a hint: nothing
    // fails when it cannot be had).
    void Reserve(Uint64 size);
    Uint64 GetSize() const { return mBytes.size(); }
    // Replaces the file with the image (mode: the new file's permissions).
    void Commit(const SFileRef* file, unsigned mode) const;

private:
    std::vector<Uint8> mBytes;
};

// Replaces a file whole: the new contents go into a temporary file in the
// same folder, which is synced and renamed over the target only when every
// write succeeded. Until then the old file stays as it was; a temporary left
// by an interrupted run is removed by the next one.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

class CMyAtomicFile {
public:
    // mode: the host permission bits of the new file (0600 for secrets).
    CMyAtomicFile(const SFileRef* target, unsigned mode);
    ~CMyAtomicFile(); // removes the temporary unless committed
    CMyAtomicFile(const CMyAtomicFile&) = delete;
    CMyAtomicFile& operator=(const CMyAtomicFile&) = delete;

    // The open temporary file, for UFileSys::Write and block writers.
    SFileRef* GetFile() const { return mTemp; }
    // Writes count bytes at position; a short write fails.
    void Write(Uint32 position, const void* data, Uint32 count);
    // Syncs, closes and renames over the target. Errors are thrown.
    void Commit();

private:
    SFileRef* mTemp = nullptr;
    char* mTargetPath = nullptr;
    bool mCommitted = false;
};

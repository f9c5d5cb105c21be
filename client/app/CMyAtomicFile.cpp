/*
 * Creates a temporary file beside the target, lets the caller fill it, and renames it over the
 * target on Commit. Commit comes once, after the last write; if it is not reached or fails, the
 * destructor deletes the temporary and the target is untouched.
 */
#include "client/app/CMyAtomicFile.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "platform/files.h"

#include <cstring>
#include <string>

namespace files = platform::files;

CMyAtomicFile::CMyAtomicFile(const SFileRef* target, unsigned mode)
{
    FailNil(target);
    std::string targetPath(target->path, target->length);
    std::string tempPath = targetPath + ".tmp";
    if (!UFileSys::PathFits(tempPath))
        Fail(kErrorClassFile, kErrorPathTooLong);

    // a link or a file of that name is an earlier run's leftover, never followed
    files::RemoveFile(tempPath);
    int fd;
    if (files::Error e = files::CreateExclusive(tempPath, mode, fd))
        UError::ThrowOSErrorCode(e, __FILE__, __LINE__);
    try {
        mTemp = UFileSys::NewRefFromPath(tempPath.data(), Uint32(tempPath.size()));
        mTemp->file = fd;
        mTargetPath = static_cast<char*>(UMemory::NewCopy(targetPath.c_str(), Uint32(targetPath.size() + 1)));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so everything is undone here.
        // The reference gives up the descriptor first, leaving files::Close as the one to close
        // it.
        if (mTemp)
            mTemp->file = files::kNoFile;
        UFileSys::Dispose(mTemp);
        files::Close(fd);
        files::RemoveFile(tempPath);
        throw;
    }
}

CMyAtomicFile::~CMyAtomicFile()
{
    if (mTemp && !mCommitted) {
        std::string tempPath(mTemp->path, mTemp->length);
        // An exception leaving a destructor would end the program, so a failed close is dropped.
        try {
            UFileSys::Close(mTemp);
        } catch (...) {
        }
        files::RemoveFile(tempPath);
    }
    UFileSys::Dispose(mTemp);
    UMemory::Dispose(mTargetPath);
}

void CMyAtomicFile::Write(Uint32 position, const void* data, Uint32 count)
{
    if (UFileSys::Write(mTemp, position, data, count) != count)
        Fail(kErrorClassGeneral, kErrorFailed);
}

void CMyAtomicFile::Commit()
{
    // Flushed before the rename, so the target's name does not pass to contents that are not yet
    // written out.
    UFileSys::Flush(mTemp);
    UFileSys::Close(mTemp);
    std::string tempPath(mTemp->path, mTemp->length);
    if (files::Error e = files::Rename(tempPath, mTargetPath))
        UError::ThrowOSErrorCode(e, __FILE__, __LINE__);
    mCommitted = true;
}

/*
 * The constructor sends the name with the source and destination paths and then drops both cached
 * listings, without waiting for the answer. Process closes the row once the reply has been taken.
 */
#include "client/tasks/CMyMoveFileTask.h"

#include "client/tasks/MyFileCache.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyMoveFileTask::CMyMoveFileTask(CPstr inName, const void* path, Uint32 pathSize, const void* destPath,
                                 Uint32 destPathSize)
    : CMyNamedTask(inName, "Move file/folder \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddPString(fields, kFieldFileName, name);
    // A null or empty path is left out of the request, and so is an empty destination.
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    if (destPath && destPathSize > 0)
        UFieldData::AddField(fields, kFieldFileNewPath, destPath, destPathSize);
    SendRequest(kTranMoveFile);
    // One folder loses the item and the other gains it, so expiring just one would leave a wrong
    // listing in the cache.
    MyFileCache::ExpireFileList(path, pathSize);
    MyFileCache::ExpireFileList(destPath, destPathSize);
}

void CMyMoveFileTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyMoveFileTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Moving: %#s...", "Moving file/folder...", buffer, max);
}

/*
 * The name sent is the copy kept by CMyNamedTask, which also serves the row and the status text.
 * Process only has to wait for the reply and call Done.
 */
#include "client/tasks/CMyMakeFileAliasTask.h"

#include "client/tasks/MyFileCache.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyMakeFileAliasTask::CMyMakeFileAliasTask(CPstr inName, const void* path, Uint32 pathSize, const void* destPath,
                                           Uint32 destPathSize)
    : CMyNamedTask(inName, "Make alias of \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddPString(fields, kFieldFileName, name);
    // A null or empty path sends no field at all; the same holds for the destination below.
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    if (destPath && destPathSize > 0)
        UFieldData::AddField(fields, kFieldFileNewPath, destPath, destPathSize);
    SendRequest(kTranMakeFileAlias);
    // Only the destination gains an item, so the listing of the source folder stays cached.
    MyFileCache::ExpireFileList(destPath, destPathSize);
}

void CMyMakeFileAliasTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyMakeFileAliasTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Making link to: %#s...", "Making link...", buffer, max);
}

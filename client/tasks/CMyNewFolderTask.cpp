/*
 * The constructor sends the request and expires the parent folder's listing, so that a later look
 * at the folder does not use a list without the new item. Process ends the task through Done.
 */
#include "client/tasks/CMyNewFolderTask.h"

#include "client/tasks/MyFileCache.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyNewFolderTask::CMyNewFolderTask(const void* path, Uint32 pathSize, CPstr inName)
    : CMyNamedTask(inName, "Create folder \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddPString(fields, kFieldFileName, name);
    // No path field goes out for the root.
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    SendRequest(kTranNewFolder);
    MyFileCache::ExpireFileList(path, pathSize);
}

void CMyNewFolderTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyNewFolderTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Creating folder: %#s...", "Creating folder...", buffer, max);
}

/*
 * Asks the server to delete one item, given by its name and the path of the folder holding it, and
 * is done when the reply is taken.
 */
#include "client/tasks/CMyDeleteFileTask.h"

#include "client/tasks/MyFileCache.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyDeleteFileTask::CMyDeleteFileTask(const void* path, Uint32 pathSize, CPstr inName, Uint8 isFolder)
    : CMyNamedTask(inName, isFolder ? "Delete folder \xD2%#s\xD3" : "Delete file \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddPString(fields, kFieldFileName, name);
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    SendRequest(kTranDeleteFile);
    // This does not wait for the reply, so a delete that the server refuses expires the listing as
    // well.
    MyFileCache::ExpireFileList(path, pathSize);
}

void CMyDeleteFileTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyDeleteFileTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Deleting file: %#s...", "Deleting file...", buffer, max);
}

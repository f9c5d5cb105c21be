/*
 * Asks the server to rename an item or change its comment; the constructor builds and sends the
 * request, and Process ends the task on the reply.
 */
#include "client/tasks/CMySetFileInfoTask.h"

#include "client/tasks/MyFileCache.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMySetFileInfoTask::CMySetFileInfoTask(const void* path, Uint32 pathSize, CPstr inName, CPstr newName, CPstr comment)
    : CMyNamedTask(inName, "Set info for file/folder \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddPString(fields, kFieldFileName, name);
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
    UFieldData::AddPString(fields, kFieldFileNewName, newName);
    UFieldData::AddPString(fields, kFieldFileComment, comment);
    SendRequest(kTranSetFileInfo);
    // The first byte is the string's length, so this holds only for a non-empty new name. A change
    // of the comment alone leaves the cached listing of the folder in place.
    if (newName && newName[0] > 0)
        MyFileCache::ExpireFileList(path, pathSize);
}

void CMySetFileInfoTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMySetFileInfoTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Set info for: %#s...", "Setting file info...", buffer, max);
}

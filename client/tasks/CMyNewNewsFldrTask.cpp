/*
 * Works in one pass from the constructor: copy the name, label the row, send the request, expire
 * the cached list of the bundle at the given path. Process completes the row when the reply has
 * been taken, and GetDescription uses the kept name until then.
 */
#include "client/tasks/CMyNewNewsFldrTask.h"

#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyNewsCache.h"
#include "client/tasks/MyPstr.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyNewNewsFldrTask::CMyNewNewsFldrTask(const void* path, Uint32 pathSize, CPstr inName) : CMyTransactTask("")
{
    MyPstr::CopyInto(name, inName);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Create news bundle \xD2%#s\xD3", name);
    SetProgress(1, 2, text);
    // The bundle's name travels in the file name field, unlike a category's, which has a field of
    // its own.
    UFieldData::AddPString(fields, kFieldFileName, name);
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
    SendRequest(kTranNewNewsFolder);
    MyNewsCache::ExpireNewsCatList(path, pathSize);
}

void CMyNewNewsFldrTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyNewNewsFldrTask::GetDescription(char* buffer, Uint32 max)
{
    // At most 22 characters, 255 of name and three dots, 280 in all.
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Creating news bundle: %#s...", name);
    return CopyDescription(text, buffer, max);
}

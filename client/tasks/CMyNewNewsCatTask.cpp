/*
 * The constructor copies the name, labels the row, sends the request and expires the cached list
 * of the bundle at the given path. Process then only completes the row when the reply is in. The
 * kept name is what GetDescription formats while the task waits.
 */
#include "client/tasks/CMyNewNewsCatTask.h"

#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyNewsCache.h"
#include "client/tasks/MyPstr.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyNewNewsCatTask::CMyNewNewsCatTask(const void* path, Uint32 pathSize, CPstr inName) : CMyTransactTask("")
{
    MyPstr::CopyInto(name, inName);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Create news category \xD2%#s\xD3", name);
    SetProgress(1, 2, text);
    UFieldData::AddPString(fields, kFieldNewsCategoryName, name);
    // A null or empty path sends no path field.
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
    SendRequest(kTranNewNewsCategory);
    MyNewsCache::ExpireNewsCatList(path, pathSize);
}

void CMyNewNewsCatTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyNewNewsCatTask::GetDescription(char* buffer, Uint32 max)
{
    // The longest text fits: 23 characters before the name, 255 of name and three dots make 281.
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Creating news category %#s...", name);
    return CopyDescription(text, buffer, max);
}

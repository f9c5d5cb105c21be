/*
 * Requests the article list of one news category and passes the reply to the application. The
 * constructor copies the path, sends it and keeps the last level's name for the texts; Process
 * reports bytes received until the reply is complete, then stores the list under the same path.
 */
#include "client/tasks/CMyGetNewsArtListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyGetNewsArtListTask::CMyGetNewsArtListTask(const void* inPath, Uint32 inSize) : CMyTransactTask("")
{
    try {
        path = MyListingPaths::Copy(inPath, inSize);
        // The size follows the copy, not the argument: if Copy returns null, pathSize is 0 and no
        // path field is sent.
        pathSize = path ? inSize : 0;
        if (path)
            UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
        SendRequest(kTranGetNewsArtList);
        MyListingPaths::GetLastName(path, pathSize, folderName);
        char text[300];
        MyListingPaths::FormatWithName(text, sizeof(text), "Listing news category \xD2%#s\xD3", folderName);
        SetProgress(0, 1, text);
    } catch (...) {
        // The destructor is not called for a half-built task, so the copy is released here before
        // the error goes on.
        UMemory::Dispose(path);
        path = nullptr;
        throw;
    }
}

CMyGetNewsArtListTask::~CMyGetNewsArtListTask()
{
    UMemory::Dispose(path);
}

void CMyGetNewsArtListTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    gApp->SetArticleList(path, pathSize, fields);
    Finish();
}

Uint32 CMyGetNewsArtListTask::GetDescription(char* buffer, Uint32 max)
{
    if (folderName[0] == 0)
        return CopyDescription("Listing news category...", buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Listing news category %#s...", folderName);
    return CopyDescription(text, buffer, max);
}

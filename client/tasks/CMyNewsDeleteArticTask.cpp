/*
 * The constructor sends the article's ID with the path of its category and expires that category's
 * cached article list, so a later listing is not served from before the deletion. Process only
 * completes the row once the reply is taken.
 */
#include "client/tasks/CMyNewsDeleteArticTask.h"

#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyNewsCache.h"
#include "client/tasks/MyPstr.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyNewsDeleteArticTask::CMyNewsDeleteArticTask(const void* path, Uint32 pathSize, Uint32 articleID, CPstr inTitle,
                                               Uint8 deleteReplies)
    : CMyTransactTask("")
{
    MyPstr::CopyInto(title, inTitle);
    // The article's text window belongs to the news windows, which close it
    // themselves when they are part of the program.
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
    UFieldData::AddInteger(fields, kFieldNewsArticleId, articleID);
    // Sent in either case, so the server is told explicitly when the replies are to stay (0).
    UFieldData::AddInteger(fields, kFieldNewsDeleteReplies, deleteReplies);
    SendRequest(kTranDeleteNewsArticle);
    MyNewsCache::ExpireArticleList(path, pathSize);
    // Formatted from the task's own copy of the title, which GetDescription needs long after the
    // constructor's argument may be gone.
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Deleting article %#s", title);
    SetProgress(1, 2, text);
}

void CMyNewsDeleteArticTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyNewsDeleteArticTask::GetDescription(char* buffer, Uint32 max)
{
    // 23 characters, a title of 255 and three dots come to 281, within the buffer.
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Deleting news article: %#s...", title);
    return CopyDescription(text, buffer, max);
}

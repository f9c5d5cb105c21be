/*
 * Requests one news article in a given data flavor and passes the reply to the application. The
 * constructor copies path and title, sends the request and turns the navigation command into a
 * request kind. That kind selects the wording of the progress and description texts, while path
 * and article ID identify the article, both in the request and when the text is delivered.
 */
#include "client/tasks/CMyGetNewsArticleDataTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyPstr.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyGetNewsArticleDataTask::CMyGetNewsArticleDataTask(const void* inPath, Uint32 inSize, Uint32 inID, CPstr inTitle,
                                                     const char* flavor, Uint32 command)
    : CMyTransactTask(""), articleID(inID)
{
    try {
        path = MyListingPaths::Copy(inPath, inSize);
        pathSize = path ? inSize : 0;
        MyPstr::CopyInto(title, inTitle);
        if (path)
            UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
        UFieldData::AddInteger(fields, kFieldNewsArticleId, articleID);
        UFieldData::AddCString(fields, kFieldNewsDataFlavor, flavor);
        SendRequest(kTranGetNewsArticle);
        // The command changes the wording and nothing else: the article it leads to is already
        // given by articleID, and the request has been sent.
        switch (command) {
        case kCmdPrevArticle:
            requestKind = Kind::Previous;
            SetProgress(0, 1, "Getting previous article");
            break;
        case kCmdNextArticle:
            requestKind = Kind::Next;
            SetProgress(0, 1, "Getting next article");
            break;
        case kCmdParentArticle:
            requestKind = Kind::Parent;
            SetProgress(0, 1, "Getting parent article");
            break;
        case kCmdFirstReplyArticle:
            requestKind = Kind::FirstReply;
            SetProgress(0, 1, "Getting first reply");
            break;
        // Command 0 and any command not listed above name the article by its title.
        default: {
            requestKind = Kind::Plain;
            char text[300];
            MyListingPaths::FormatWithName(text, sizeof(text), "Getting news article \xD2%#s\xD3", title);
            SetProgress(0, 1, text);
        }
        }
    } catch (...) {
        // No destructor runs when the constructor throws, so the path must be freed here.
        UMemory::Dispose(path);
        path = nullptr;
        throw;
    }
}

CMyGetNewsArticleDataTask::~CMyGetNewsArticleDataTask()
{
    UMemory::Dispose(path);
}

bool CMyGetNewsArticleDataTask::IsForArticle(const void* otherPath, Uint32 otherSize, Uint32 otherID) const
{
    // Article IDs are compared together with the path, so an equal ID under another path is no
    // match. A null otherPath is taken as size 0.
    return articleID == otherID && MyListingPaths::Same(path, pathSize, otherPath, otherPath ? otherSize : 0);
}

void CMyGetNewsArticleDataTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    gApp->SetArticleText(path, pathSize, articleID, fields);
    Finish();
}

Uint32 CMyGetNewsArticleDataTask::GetDescription(char* buffer, Uint32 max)
{
    switch (requestKind) {
    case Kind::Previous:
        return CopyDescription("Getting previous article...", buffer, max);
    case Kind::Next:
        return CopyDescription("Getting next article...", buffer, max);
    case Kind::Parent:
        return CopyDescription("Getting parent article...", buffer, max);
    case Kind::FirstReply:
        return CopyDescription("Getting first reply...", buffer, max);
    case Kind::Plain:
        // Plain leaves the switch, because its text depends on whether there is a title.
        break;
    }
    if (title[0] == 0)
        return CopyDescription("Getting news article...", buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Getting news article: %#s...", title);
    return CopyDescription(text, buffer, max);
}

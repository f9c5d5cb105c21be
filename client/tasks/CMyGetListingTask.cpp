/*
 * Carries a listing request from path to result for the file and news tasks. The constructor
 * copies the path, sends the request that kind describes and sets the progress text; Process or
 * ProcessStartup then waits for the reply. A good listing goes to the application, a refused one
 * to the parent fall-back or the start-up handling.
 */
#include "client/tasks/CMyGetListingTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyStartupListing.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"

CMyGetListingTask::CMyGetListingTask(const Kind& inKind, const void* inPath, Uint32 inSize, bool inParentOnError)
    : CMyTransactTask(""), parentOnError(inParentOnError), kind(inKind)
{
    try {
        if (inPath && inSize > 0) {
            path = MyListingPaths::Copy(inPath, inSize);
            pathSize = inSize;
            // The root is requested by leaving the path field out.
            UFieldData::AddField(fields, kind.pathField, path, pathSize);
        }
        SendRequest(kind.transaction);
        if (IsRoot()) {
            SetProgress(0, 1, kind.rootProgress);
        } else {
            MyListingPaths::GetLastName(path, pathSize, folderName);
            char text[300];
            MyListingPaths::FormatWithName(text, sizeof(text), kind.namedProgress, folderName);
            SetProgress(0, 1, text);
        }
    } catch (...) {
        // The destructor does not run after a throwing constructor, so the path is freed here.
        UMemory::Dispose(path);
        path = nullptr;
        throw;
    }
}

CMyGetListingTask::~CMyGetListingTask()
{
    UMemory::Dispose(path);
}

bool CMyGetListingTask::IsForPath(const void* otherPath, Uint32 otherSize) const
{
    // A null otherPath counts as size 0 whatever otherSize says, so it matches a root task.
    return MyListingPaths::Same(path, pathSize, otherPath, otherPath ? otherSize : 0);
}

void CMyGetListingTask::Process()
{
    SetByteProgress();
    // With false, a refusal is left in replyError for the code below to judge.
    if (!TakeReply(false))
        return;
    if (replyError != 0 && parentOnError && !IsRoot()) {
        Uint32 parentSize = 0;
        void* parent = UPathData::GetParent(path, pathSize, parentSize);
        try {
            ListParent(parent, parentSize);
        } catch (...) {
            UMemory::Dispose(parent);
            throw;
        }
        // The parent buffer belongs to this method, so ListParent must copy what it keeps.
        UMemory::Dispose(parent);
        Finish();
        return;
    }
    // An error still gets here when the refused path is the root or parentOnError is false.
    gApp->CheckReply(replyError, fields);
    StoreListing();
    Finish();
}

void CMyGetListingTask::ProcessStartup(bool news, const Uint8* itemName, CPstr notFound,
                                       void (*relist)(const void* parent, Uint32 parentSize, CPstr item))
{
    SetByteProgress();
    if (!TakeReply(false))
        return;
    Finish();
    if (replyError != 0)
        MyStartupListing::Refused(path, pathSize, itemName, notFound, relist);
    else
        gApp->ShowStartupListing(news, path, pathSize, itemName, fields);
}

Uint32 CMyGetListingTask::GetDescription(char* buffer, Uint32 max)
{
    // The name is empty for the root, and also when the last level has an empty name.
    if (folderName[0] == 0)
        return CopyDescription(kind.rootDescription, buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), kind.namedDescription, folderName);
    return CopyDescription(text, buffer, max);
}

#include "client/tasks/CMyGetNewsCatListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"

CMyGetNewsCatListTask::CMyGetNewsCatListTask(const void* inPath, Uint32 inSize, bool inParentOnError)
    : CMyTransactTask(""), parentOnError(inParentOnError)
{
    try {
        if (inPath && inSize > 0) {
            path = MyListingPaths::Copy(inPath, inSize);
            pathSize = inSize;
            UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
        }
        SendRequest(kTranGetNewsCatList);
        if (IsRoot()) {
            SetProgress(0, 1, "Listing root news bundle...");
        } else {
            MyListingPaths::GetLastName(path, pathSize, folderName);
            char text[300];
            MyListingPaths::FormatWithName(text, sizeof(text), "Listing news bundle \xD2%#s\xD3", folderName);
            SetProgress(0, 1, text);
        }
    } catch (...) {
        UMemory::Dispose(path);
        path = nullptr;
        throw;
    }
}

CMyGetNewsCatListTask::~CMyGetNewsCatListTask()
{
    UMemory::Dispose(path);
}

bool CMyGetNewsCatListTask::IsForPath(const void* otherPath, Uint32 otherSize) const
{
    return MyListingPaths::Same(path, pathSize, otherPath, otherPath ? otherSize : 0);
}

void CMyGetNewsCatListTask::Process()
{
    SetByteProgress();
    if (!TakeReply(false))
        return;
    if (replyError != 0 && parentOnError && !IsRoot()) {
        Uint32 parentSize = 0;
        void* parent = UPathData::GetParent(path, pathSize, parentSize);
        try {
            new CMyGetNewsCatListTask(parent, parentSize, false);
        } catch (...) {
            UMemory::Dispose(parent);
            throw;
        }
        UMemory::Dispose(parent);
        Finish();
        return;
    }
    gApp->CheckReply(replyError, fields);
    gApp->SetNewsCategoryList(path, pathSize, fields);
    Finish();
}

Uint32 CMyGetNewsCatListTask::GetDescription(char* buffer, Uint32 max)
{
    if (folderName[0] == 0)
        return CopyDescription("Listing news category...", buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Listing news category: %#s...", folderName);
    return CopyDescription(text, buffer, max);
}

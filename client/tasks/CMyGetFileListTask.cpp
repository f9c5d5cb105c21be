#include "client/tasks/CMyGetFileListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"

CMyGetFileListTask::CMyGetFileListTask(const void* inPath, Uint32 inSize, bool inParentOnError)
    : CMyTransactTask(""), parentOnError(inParentOnError)
{
    try {
        if (inPath && inSize > 0) {
            path = MyListingPaths::Copy(inPath, inSize);
            pathSize = inSize;
            UFieldData::AddField(fields, kFieldFilePath, path, pathSize);
        }
        SendRequest(kTranGetFileList);
        if (IsRoot()) {
            SetProgress(0, 1, "Listing root folder...");
        } else {
            MyListingPaths::GetLastName(path, pathSize, folderName);
            char text[300];
            MyListingPaths::FormatWithName(text, sizeof(text), "Listing folder \xD2%#s\xD3", folderName);
            SetProgress(0, 1, text);
        }
    } catch (...) {
        UMemory::Dispose(path);
        path = nullptr;
        throw;
    }
}

CMyGetFileListTask::~CMyGetFileListTask()
{
    UMemory::Dispose(path);
}

bool CMyGetFileListTask::IsForPath(const void* otherPath, Uint32 otherSize) const
{
    return MyListingPaths::Same(path, pathSize, otherPath, otherPath ? otherSize : 0);
}

void CMyGetFileListTask::Process()
{
    SetByteProgress();
    if (!TakeReply(false))
        return;
    if (replyError != 0 && parentOnError && !IsRoot()) {
        Uint32 parentSize = 0;
        void* parent = UPathData::GetParent(path, pathSize, parentSize);
        try {
            new CMyGetFileListTask(parent, parentSize, false);
        } catch (...) {
            UMemory::Dispose(parent);
            throw;
        }
        UMemory::Dispose(parent);
        Finish();
        return;
    }
    gApp->CheckReply(replyError, fields);
    gApp->SetFileList(path, pathSize, fields);
    Finish();
}

Uint32 CMyGetFileListTask::GetDescription(char* buffer, Uint32 max)
{
    if (folderName[0] == 0)
        return CopyDescription("Listing root folder...", buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Listing folder: %#s...", folderName);
    return CopyDescription(text, buffer, max);
}

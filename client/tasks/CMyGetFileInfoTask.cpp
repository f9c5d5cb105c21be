/*
 * Requests the details of one file or folder and opens a window with them when the reply arrives.
 * The constructor sends the name and, below the root, the folder path; Process decodes the reply
 * and fills the window. The path copy belongs to the task until the window takes it.
 */
#include "client/tasks/CMyGetFileInfoTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyFileInfo.h"
#include "client/tasks/MyListingPaths.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyGetFileInfoTask::CMyGetFileInfoTask(const void* path, Uint32 pathSize, CPstr inName)
    : CMyNamedTask(inName, "Get info for file/folder \xD2%#s\xD3", 1, 2)
{
    try {
        UFieldData::AddPString(fields, kFieldFileName, name);
        if (path && pathSize > 0) {
            mPath = MyListingPaths::Copy(path, pathSize);
            mPathSize = pathSize;
            UFieldData::AddField(fields, kFieldFilePath, mPath, mPathSize);
        }
        SendRequest(kTranGetFileInfo);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the copy is freed here.
        UMemory::Dispose(mPath);
        throw;
    }
}

CMyGetFileInfoTask::~CMyGetFileInfoTask()
{
    UMemory::Dispose(mPath);
}

void CMyGetFileInfoTask::Process()
{
    if (!TakeReply())
        return;
    SMyFileInfo info;
    MyFileInfo::Read(fields, info);
    if (CMyFileInfoWin* win = new CMyFileInfoWin(gApp->mainWindow, info.isFolder)) {
        try {
            win->SetIcon(215);
            win->TakePath(mPath, mPathSize);
            // The window owns the path now. Clearing the pointer before the next setter can throw
            // keeps the destructor from freeing it too.
            mPath = nullptr;
            mPathSize = 0;
            win->SetItemName(info.name);
            win->SetTitle(info.name);
            win->SetInfo(info.name, info.comment, info.text, info.icon);
            win->SetVisible(1);
        } catch (...) {
            delete win;
            throw;
        }
    }
    Done();
}

Uint32 CMyGetFileInfoTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Get info for: %#s...", "Getting file info...", buffer, max);
}

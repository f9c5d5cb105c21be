/*
 * Supplies the file-specific part of a folder listing: the request, the texts and the receivers of
 * the reply. The base class does the sending, waiting and choosing between StoreListing and
 * ListParent.
 */
#include "client/tasks/CMyGetFileListTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UTransactIDs.h"

namespace {

const CMyGetListingTask::Kind kFileListing = {
    kTranGetFileList,
    kFieldFilePath,
    "Listing root folder...",
    "Listing folder \xD2%#s\xD3",
    "Listing root folder...",
    "Listing folder: %#s...",
};

} // namespace

CMyGetFileListTask::CMyGetFileListTask(const void* path, Uint32 pathSize, bool parentOnError)
    : CMyGetListingTask(kFileListing, path, pathSize, parentOnError)
{
}

void CMyGetFileListTask::ListParent(const void* parent, Uint32 parentSize)
{
    // The window that waits for this folder says why it stays empty.
    gApp->FileListRefused(path, pathSize, fields);
    // Passing false stops the climb after one level: if the parent is refused too, its error goes
    // to CheckReply.
    new CMyGetFileListTask(parent, parentSize, false);
}

void CMyGetFileListTask::StoreListing()
{
    gApp->SetFileList(path, pathSize, fields);
}

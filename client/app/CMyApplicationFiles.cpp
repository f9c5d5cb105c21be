// Opening a file that has just been downloaded.
#include "client/app/CMyApplication.h"

#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "platform/shell.h"

#include <string>

bool CMyApplication::OpenDownloadedFile(CPstr name)
{
    if (!name || name[0] == 0)
        return false;
    StFileRef folder(GetDownloadsFolder());
    if (!folder.Get())
        return false;
    // The name is the server's: it is looked up as one level inside the
    // downloads folder, never as a path or a URL, and must be a file there.
    const Uint8 noLevels[2] = {0, 0};
    StFileRef file(UFileSys::NewFromPathList(folder.Get(), noLevels, sizeof(noLevels), name,
                                             kRef_NilIfMissing | kRef_NilIfNotFile, nullptr));
    return file.Get() && OpenDownloadedFile(file.Get());
}

bool CMyApplication::OpenDownloadedFile(const SFileRef* file)
{
    if (!file || !file->path)
        return false;
    bool isFolder = false;
    if (!UFileSys::Exists(file, &isFolder) || isFolder)
        return false;
    // An argument vector, never a shell: the path is passed as it is.
    return platform::shell::Open(std::string(file->path, file->length)) == 0;
}

/*
 * Gives both kinds of folder entry one interface: Next passes the call to a subfolder's walker, or
 * hands out a lone file once and then null.
 */
#include "client/tasks/SMyWalkItem.h"

#include "client/tasks/CMyFolderWalker.h"
#include "framework/base/UFileSys.h"

SMyWalkItem::SMyWalkItem(SFileRef* inFile, CMyFolderWalker* inWalker, Uint64 inSize)
    : file(inFile), walker(inWalker), size(inSize)
{
}

SMyWalkItem::~SMyWalkItem()
{
    UFileSys::Dispose(file);
    delete walker;
}

SFileRef* SMyWalkItem::Next(Uint8*& ioEnd, Int16& ioFreeRoom, Uint16& ioLevelCount, Uint8& outIsFolder)
{
    if (walker)
        return walker->NextItem(ioEnd, ioFreeRoom, ioLevelCount, outIsFolder);
    if (!file || given)
        return nullptr;
    outIsFolder = 0;
    CMyFolderWalker::PrependName(file, ioEnd, ioFreeRoom, ioLevelCount);
    given = true;
    // The item still owns file: the caller must not dispose it or use it after the item is gone.
    return file;
}

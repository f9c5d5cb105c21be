/*
 * Asks the server to delete one news item and removes the window open on it. The constructor does
 * nearly all the work: it joins the name to the parent path, uses the joined path both to find the
 * window and as the request's path field, then expires the parent's cached listing. Process only
 * waits for the reply.
 */
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyWindowFinders.h"
#include "client/tasks/MyNewsCache.h"
#include "client/tasks/MyPstr.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

CMyDeleteNewsFldrItemTask::CMyDeleteNewsFldrItemTask(CPstr inName, Uint16 kind, const void* path, Uint32 pathSize)
    : CMyTransactTask("")
{
    MyPstr::CopyInto(name, inName);
    Uint32 itemSize = 0;
    Uint8* itemPath = static_cast<Uint8*>(UPathData::AppendName(path, pathSize, name, itemSize));
    try {
        Uint32 sum = itemPath ? UMemory::AddBytes(itemPath, itemSize, 0) : 0;
        const char* kindWord = "";
        CMyItemsWin* win = nullptr;
        if (kind == 1 || kind == 2) {
            kindWord = " news bundle";
            win = FindNewsCategoryWinByPath(itemPath, itemSize, sum);
        } else if (kind == 10 || kind == 3) {
            kindWord = " news category";
            win = FindArticleWinByPath(itemPath, itemSize, sum);
        }
        // The pointer is still null for an unknown kind, and deleting null does nothing.
        delete win;
        if (itemPath)
            UFieldData::AddField(fields, kFieldNewsPath, itemPath, itemSize);
        UMemory::Dispose(itemPath);
        // Cleared so that the handler below does not dispose the block again if a later step
        // throws.
        itemPath = nullptr;
        SendRequest(kTranDeleteNewsItem);
        MyNewsCache::ExpireNewsCatList(path, pathSize);
        char text[320];
        Uint8 word[32];
        // Builds a string with its length in front for %#s: " news bundle" gives a first byte of
        // 12, and no terminator follows the text.
        word[0] = Uint8(UMemory::Copy(word + 1, kindWord, Uint32(std::strlen(kindWord))));
        Uint32 n = UText::Format(text, sizeof(text) - 1, "Deleting%#s %#s", static_cast<const Uint8*>(word),
                                 static_cast<const Uint8*>(name));
        text[n] = 0;
        SetProgress(1, 2, text);
    } catch (...) {
        UMemory::Dispose(itemPath);
        throw;
    }
}

void CMyDeleteNewsFldrItemTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyDeleteNewsFldrItemTask::GetDescription(char* buffer, Uint32 max)
{
    char text[300];
    Uint32 n = UText::Format(text, sizeof(text) - 1, "Deleting news bundle %#s...", static_cast<const Uint8*>(name));
    text[n] = 0;
    return CopyDescription(text, buffer, max);
}

// The application's hold on the helpers of its data files: the listing
// cache, the product-header list, the chat log and the news read history.
#include "client/app/CMyApplication.h"

#include "client/app/CHttpIDList.h"
#include "client/app/CMyCacheList.h"
#include "client/app/CMyChatLog.h"
#include "client/app/CMyNewsReadHistory.h"

void CMyApplication::CreateDataHelpers()
{
    cacheList = new CMyCacheList();
    httpIDList = new CHttpIDList();
    chatLog = new CMyChatLog();
}

void CMyApplication::DisposeDataHelpers()
{
    delete newsHistory; // writes what is still unwritten
    newsHistory = nullptr;
    delete chatLog;
    delete httpIDList;
    delete cacheList;
    chatLog = nullptr;
    httpIDList = nullptr;
    cacheList = nullptr;
}

void CMyApplication::AddChatLogEntry(CPstr kind, CPstr sender, const void* text, Uint32 length)
{
    if (!chatLog)
        return;
    // a line the log cannot take is still shown or sent
    try {
        chatLog->AddEntry(kind, sender, text, length);
    } catch (const SError& error) {
        HandleError(&error);
    }
}

void CMyApplication::FlushNewsHistory()
{
    if (!newsHistory)
        return;
    try {
        newsHistory->Flush();
    } catch (const SError& error) {
        HandleError(&error);
    }
}

void CMyApplication::ClearCacheList()
{
    if (cacheList)
        cacheList->Clear();
}

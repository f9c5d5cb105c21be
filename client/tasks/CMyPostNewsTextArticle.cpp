/*
 * The constructor sends the article, expires the category's cached list and only then remembers
 * the composer window. From there two ends are possible: Process deletes the composer and clears
 * the pointer, or the destructor finds the pointer still set and shows the window again.
 */
#include "client/tasks/CMyPostNewsTextArticle.h"

#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyNewsCache.h"
#include "client/tasks/MyPstr.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/CWindow.h"

CMyPostNewsTextArticle::CMyPostNewsTextArticle(const void* path, Uint32 pathSize, Uint32 replyTo, CPstr inTitle,
                                               Uint32 articleFlags, const void* text, Uint32 textSize,
                                               CWindow* composer)
    : CMyTransactTask("")
{
    MyPstr::CopyInto(title, inTitle);
    if (path && pathSize > 0)
        UFieldData::AddField(fields, kFieldNewsPath, path, pathSize);
    // Also sent when it is 0, the mark of a new thread.
    UFieldData::AddInteger(fields, kFieldNewsArticleId, replyTo);
    UFieldData::AddPString(fields, kFieldNewsArticleTitle, title);
    UFieldData::AddInteger(fields, kFieldNewsArticleFlags, articleFlags);
    UFieldData::AddCString(fields, kFieldNewsDataFlavor, "text/plain");
    if (text && textSize > 0)
        UFieldData::AddField(fields, kFieldNewsArticleData, text, textSize);
    SendRequest(kTranPostNewsArticle);
    MyNewsCache::ExpireArticleList(path, pathSize);
    char text2[300];
    MyListingPaths::FormatWithName(text2, sizeof(text2), "Posting article %#s", title);
    SetProgress(1, 2, text2);
    // taken only once the request is out: a failure before leaves it shown
    if (composer) {
        mComposer = composer;
        mComposerSerial = composer->GetSerial();
    }
}

CMyPostNewsTextArticle::~CMyPostNewsTextArticle()
{
    // The window may have been destroyed while the task waited, so its serial is checked before
    // the pointer is used.
    if (mComposer && CWindow::IsLive(mComposer, mComposerSerial)) {
        // An exception leaving a destructor would end the program, so a failure to show the window
        // is swallowed.
        try {
            mComposer->SetVisible(1);
        } catch (...) {
        }
    }
}

void CMyPostNewsTextArticle::Process()
{
    if (!TakeReply())
        return;
    if (mComposer && CWindow::IsLive(mComposer, mComposerSerial))
        delete mComposer;
    // Without this the destructor would still hold the address of the deleted window.
    mComposer = nullptr;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyPostNewsTextArticle::GetDescription(char* buffer, Uint32 max)
{
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Posting news article: %#s...", title);
    return CopyDescription(text, buffer, max);
}

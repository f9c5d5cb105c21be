// Posts a plain-text article (410) to a category, new or as a reply. The
// composer it came from, when given, waits hidden for the answer: the task
// destroys it when the server took the article and shows it again, text
// and all, when it did not (a refusal, a time-out, a lost connection).
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CWindow;

class CMyPostNewsTextArticle : public CMyTransactTask {
public:
    // replyTo: 0 for a new thread. The text is copied at once.
    CMyPostNewsTextArticle(const void* path, Uint32 pathSize, Uint32 replyTo, CPstr title, Uint32 articleFlags,
                           const void* text, Uint32 textSize, CWindow* composer = nullptr);
    ~CMyPostNewsTextArticle() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 title[256] = {};

private:
    CWindow* mComposer = nullptr;
    Uint64 mComposerSerial = 0;
};

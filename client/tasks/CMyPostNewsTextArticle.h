// Posts a plain-text article (410) to a category, new or as a reply.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyPostNewsTextArticle : public CMyTransactTask {
public:
    // replyTo: 0 for a new thread.
    CMyPostNewsTextArticle(const void* path, Uint32 pathSize, Uint32 replyTo, CPstr title, Uint32 articleFlags,
                           const void* text, Uint32 textSize);
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    Uint8 title[256] = {};
};

// Fetches one article (400) and hands it to the application for the article
// text and explorer windows that show it.
#pragma once

#include "client/tasks/CMyTransactTask.h"

class CMyGetNewsArticleDataTask : public CMyTransactTask {
public:
    enum class Kind : Uint8 { Plain, Previous, Next, Parent, FirstReply };

    // title: may be null; flavor: zero-terminated ("text/plain"); command: the
    // navigation command that asked, or 0.
    CMyGetNewsArticleDataTask(const void* path, Uint32 pathSize, Uint32 articleID, CPstr title, const char* flavor,
                              Uint32 command);
    ~CMyGetNewsArticleDataTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    bool IsForArticle(const void* otherPath, Uint32 otherSize, Uint32 otherID) const;

    Uint8* path = nullptr;
    Uint32 pathSize = 0;
    Uint32 articleID = 0;
    Uint8 title[256] = {};
    Kind requestKind = Kind::Plain;
};

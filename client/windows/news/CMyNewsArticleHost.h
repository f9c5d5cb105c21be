// What an article tree asks of the window that hears of its selection (the
// news explorer): its buttons follow the selection, and the selected
// article is shown now or once the arrow keys pause.
#pragma once

class CMyNewsArticleHost {
public:
    virtual ~CMyNewsArticleHost() = default;
    virtual void UpdateButtons() = 0;
    virtual void ShowSelectedArticle() = 0;
    virtual void DelayShowSelectedArticle() = 0;
};

// The articles of one news category as a threaded tree with the columns
// Title, Size, Poster, Date and Time. A reply is placed under the article it
// answers when that came earlier in the list; a thread shows collapsed.
// Unread articles, and read ones whose collapsed thread hides an unread
// reply, are drawn bold; the read marks come from, and go back to, the
// category's read list.
#pragma once

#include "client/views/CMyTreeStatusView.h"
#include "client/windows/news/SMyNewsArticle.h"

class CMyNewsArticleHost;
class CNZReadList;
class UFieldData;

class CMyNewsArticleTreeView : public CMyTreeStatusView<SMyNewsArticle> {
    typedef CMyTreeStatusView<SMyNewsArticle> Base;

public:
    static constexpr Uint32 kMaxArticles = 10000;

    CMyNewsArticleTreeView(CViewHandler* owner, const SRect& bounds, CNZReadList* readList);
    ~CMyNewsArticleTreeView() override;

    // Not owned; null for none.
    void SetReadList(CNZReadList* list) { mReadList = list; }
    CNZReadList* GetReadList() const { return mReadList; }

    // Hears of selections (the explorer); null for none.
    void SetHost(CMyNewsArticleHost* host) { mHost = host; }

    // Fills the tree from a field 321's bytes; whether it holds a row after.
    // A block under 8 bytes or with its strings past the end keeps the rows;
    // an article past the end stops the reading with those before it.
    bool ReadArticleList(const Uint8* block, Uint32 size);
    // The same from a reply's field 321; an absent or empty field empties
    // the tree.
    bool ReadArticleList(UFieldData* fields);
    void RemoveAllArticles();
    // Title, size, poster, date, time; all 0 changes nothing.
    void SetTabPercents(Uint8 title, Uint8 size, Uint8 poster, Uint8 date, Uint8 time);
    // The five stored percents applied (all 0: the built widths stay), and back.
    void RestoreColumns(const Uint8 (&percents)[5]);
    void SaveColumns(Uint8 (&percents)[5]);

    // The first selected row's id (0 none) and title (32 bytes) when asked.
    Uint32 GetSelectedArticle(Uint8* outTitle);
    // The first selected row; null when none.
    SMyNewsArticle* GetSelectedRow();
    // The same with its read bit set (an article opened or shown).
    SMyNewsArticle* MarkSelectedRead();
    // The only selected row, its thread opened; none when not listed.
    void SelectArticle(Uint32 id);
    void SelectArticleMarkRead(Uint32 id);
    // Visible rows from the top, ASCII case ignored; 0 none.
    Uint32 SearchByTitle(CPstr text);
    // Bold: unread, or read with an unread reply hidden in its collapsed thread.
    bool IsDrawnBold(Uint32 node);

    bool KeyDown(const SKeyEvent& event) override;
    void NodeMouseDown(Uint32 node, const SMouseEvent& event) override;
    void NodeSelectionChanged(Uint32 node, SMyNewsArticle* item, bool selected) override;
    void DrawNodeColumns(Uint32 node, Uint32 level, SMyNewsArticle* item, STreeNode* record,
                         SGraphicsContext& context, const CPtrList& columns, Uint32 mode) override;

    Uint32 GetLastArrowKeyTime() const { return mLastArrowKeyTime; }

private:
    Uint32 FindNode(Uint32 id) const;

    CNZReadList* mReadList;
    CMyNewsArticleHost* mHost = nullptr;
    Uint32 mLastArrowKeyTime = 0;
};

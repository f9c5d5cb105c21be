// The search filter: the field's text hides the child rows that do not
// match it, 1000 ms after the last change or at once on Return.
#include "client/windows/servers/CMyServerList.h"

#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/MyServerSearch.h"

void CMyServerList::SearchTimerProc(void* object, void*, Uint32, const void*, Uint32)
{
    if (object)
        static_cast<CMyServerList*>(object)->SearchTimer();
}

void CMyServerList::SearchTimer()
{
    ApplySearch();
}

void CMyServerList::ApplySearch()
{
    Uint8 text[256];
    mWindow->GetSearchText(text);
    FilterRows(text);
}

void CMyServerList::FilterRows(CPstr text)
{
    Uint32 node = 0;
    while (mTree->GetNextItem(nullptr, &node, true))
        mTree->RemoveChildren(node);

    MyServerSearch::SWords words;
    MyServerSearch::Prepare(text, words);
    Uint32 parent = 0;
    for (Uint32 i = 1; i <= mRows.GetCount(); i++) {
        SMyServerInfo* row = GetRow(i);
        if (mRows.GetLevel(i) == 1) {
            parent = mTree->FindTopRow(row->trackerID);
            continue;
        }
        if (parent == 0 || !MyServerSearch::Matches(words, row->lowerName, row->lowerDescription))
            continue;
        mTree->OfferDescription(row->description);
        mTree->InsertItem(parent, row, false);
    }
    UpdateCount();
    node = 0;
    while (mTree->GetNextItem(nullptr, &node, true))
        mTree->RefreshNode(node);
}

bool CMyServerList::MatchesSearch(CPstr text, const SMyServerInfo* row)
{
    MyServerSearch::SWords words;
    MyServerSearch::Prepare(text, words);
    return MyServerSearch::Matches(words, row->lowerName, row->lowerDescription);
}

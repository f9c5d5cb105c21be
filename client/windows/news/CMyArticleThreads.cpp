/*
 * Links the articles into a tree kept in parallel arrays, indexed by place in the list, and from
 * it tells where to insert them one at a time. Add finds the parent through the id map; the first
 * PlaceNext lays out the finished tree by calling Lay, and from then on a Fenwick tree counts the
 * rows already placed. So the whole list has to be added before the first PlaceNext, and PlaceNext
 * may run at most once per article added.
 */
#include "client/windows/news/CMyArticleThreads.h"

void CMyArticleThreads::Reserve(Uint32 count)
{
    for (auto* v : {&mParent, &mDepth, &mFirstChild, &mLastChild, &mNextSibling})
        v->reserve(count);
    mFirstOfID.reserve(count);
}

void CMyArticleThreads::Add(Uint32 id, Uint32 parentID)
{
    // The article's own id enters the map further down, after this lookup, so a parent's index is
    // lower than its child's and no cycle can form. A parent id of 0 or one not yet listed gives a
    // top-level article.
    const Uint32 i = Uint32(mParent.size());
    Uint32 parent = kNone;
    if (parentID)
        if (const auto found = mFirstOfID.find(parentID); found != mFirstOfID.end())
            parent = found->second;
    mParent.push_back(parent);
    mDepth.push_back(parent == kNone ? 1 : mDepth[parent] + 1);
    mFirstChild.push_back(kNone);
    mLastChild.push_back(kNone);
    mNextSibling.push_back(kNone);
    Uint32& first = parent == kNone ? mFirstTop : mFirstChild[parent];
    Uint32& last = parent == kNone ? mLastTop : mLastChild[parent];
    if (last == kNone)
        first = i;
    else
        mNextSibling[last] = i;
    last = i;
    // an article placed after its id's first row in the list can still come
    // before it in the tree, when its thread does
    const auto [at, added] = mFirstOfID.emplace(id, i);
    if (!added && Precedes(i, at->second))
        at->second = i;
}

// Tree order: an ancestor before its descendants, siblings in list order.
bool CMyArticleThreads::Precedes(Uint32 a, Uint32 b) const
{
    while (mDepth[a] > mDepth[b]) {
        a = mParent[a];
        if (a == b)
            return false;
    }
    while (mDepth[b] > mDepth[a]) {
        b = mParent[b];
        if (a == b)
            return true;
    }
    while (mParent[a] != mParent[b]) {
        a = mParent[a];
        b = mParent[b];
    }
    // Both now share a parent (or are both top level), where a lower index means earlier in the
    // list.
    return a < b;
}

void CMyArticleThreads::Lay()
{
    mPosition.assign(mParent.size(), 0);
    mPlaced.assign(mParent.size() + 1, 0);
    Uint32 position = 0;
    std::vector<Uint32> stack;
    for (Uint32 top = mFirstTop; top != kNone; top = mNextSibling[top]) {
        stack.push_back(top);
        while (!stack.empty()) {
            const Uint32 n = stack.back();
            stack.pop_back();
            mPosition[n] = ++position;
            // the children pushed last to first so the first comes out next
            const size_t mark = stack.size();
            for (Uint32 c = mFirstChild[n]; c != kNone; c = mNextSibling[c])
                stack.push_back(c);
            for (size_t l = mark, r = stack.size(); l + 1 < r; ++l, --r)
                std::swap(stack[l], stack[r - 1]);
        }
    }
}

Uint32 CMyArticleThreads::PlacedUpTo(Uint32 position) const
{
    Uint32 count = 0;
    // Clears the lowest set bit each round: position 6 adds the counts at 6 and 4, then stops.
    for (; position; position &= position - 1)
        count += mPlaced[position];
    return count;
}

Uint32 CMyArticleThreads::PlaceNext()
{
    if (mNext == 0)
        Lay();
    // The parent has a lower index, so it is already placed and its own row is part of the count.
    const Uint32 i = mNext++;
    const Uint32 parent = mParent[i];
    const Uint32 at = parent == kNone ? 0 : PlacedUpTo(mPosition[parent]);
    // Adds the lowest set bit each round: position 5 updates 5, 6, 8 and so on up to the end.
    for (Uint32 p = mPosition[i]; p < mPlaced.size(); p += p & (0 - p))
        ++mPlaced[p];
    return at;
}

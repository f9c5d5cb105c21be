// Where each article of a list goes in the article tree, found without
// walking the rows: a reply goes under the first row (in tree order) of its
// parent's id among the articles before it, else to the top level, as the
// last child. Fed the whole list first, it then gives, article by article in
// list order, the tree position of the parent among those placed so far.
#pragma once

#include "framework/base/UTypes.h"

#include <unordered_map>
#include <vector>

class CMyArticleThreads {
public:
    void Reserve(Uint32 count);
    // The next article of the list.
    void Add(Uint32 id, Uint32 parentID);
    // After the last Add: the position (1-based, 0 for the top level) that
    // the next article's parent has among the articles placed before it;
    // the article then counts as placed.
    Uint32 PlaceNext();

private:
    static constexpr Uint32 kNone = 0xFFFFFFFF;

    bool Precedes(Uint32 a, Uint32 b) const;
    void Lay();
    Uint32 PlacedUpTo(Uint32 position) const;

    std::vector<Uint32> mParent, mDepth, mFirstChild, mLastChild, mNextSibling;
    Uint32 mFirstTop = kNone, mLastTop = kNone;
    // The first article of each id in tree order.
    std::unordered_map<Uint32, Uint32> mFirstOfID;
    // Each article's position in the whole tree, and a Fenwick tree counting
    // the positions placed.
    std::vector<Uint32> mPosition, mPlaced;
    Uint32 mNext = 0;
};

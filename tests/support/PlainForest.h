// The node array as its plain algorithms state it, the oracle of its tests
// and fuzz target: a list of (level, item) in depth-first order, child counts
// found by counting, sorting by exchanging neighbouring sibling runs.
#pragma once

#include "client/views/CHierArray.h"

#include <algorithm>
#include <vector>

// Holds a forest as one flat vector in depth-first order and answers questions about its structure
// by scanning levels. Positions start at 1; parent 0 stands for the top, whose children have level
// 1. RunEnd gives the position just past a node and its descendants, and the edits and Sort cut
// their ranges by it. Insert calls Grow before it adds, the removals call Shrink after they erase,
// so capacity depends on the order of calls and not on the count alone.
struct PlainForest {
    struct Entry {
        Uint16 level;
        void* item;
    };
    std::vector<Entry> e;  // e[p - 1] is position p
    Uint32 capacity = 0;

    Uint32 Count() const { return Uint32(e.size()); }
    Uint16 Level(Uint32 p) const { return e[p - 1].level; }
    Uint32 RunEnd(Uint32 p) const
    {
        Uint32 q = p + 1;
        while (q <= Count() && Level(q) > Level(p))
            q++;
        return q;
    }
    Uint32 ChildCount(Uint32 p) const
    {
        Uint32 n = 0;
        if (p == 0) {
            for (const Entry& x : e)
                n += x.level == 1;
            return n;
        }
        for (Uint32 q = p + 1; q < RunEnd(p); q++)
            n += Level(q) == Level(p) + 1;
        return n;
    }
    Uint32 Parent(Uint32 p) const
    {
        // The test reads q before the decrement, so q runs from p - 1 down to 1; the nearest
        // shallower entry before p is its parent.
        for (Uint32 q = p; q-- > 1;)
            if (Level(q) < Level(p))
                return q;
        return 0;
    }
    void Grow()
    {
        if (Count() >= capacity)
            capacity = CHierArray::RoundedCapacity(Count());
    }
    void Shrink()
    {
        // A slack of exactly 32 is kept: at capacity 64 a count of 32 changes nothing, a count of
        // 31 rounds anew.
        if (e.empty())
            capacity = 0;
        else if (capacity - Count() > 32)
            capacity = CHierArray::RoundedCapacity(Count());
    }
    Uint32 Insert(Uint32 parent, void* item)
    {
        // A child below level 0xFFFF would wrap to level 0, so that parent is refused.
        if (parent > Count() || !item || (parent && Level(parent) == 0xFFFF))
            return 0;
        Grow();
        Uint32 at = parent ? RunEnd(parent) : Count() + 1;
        e.insert(e.begin() + (at - 1), Entry{Uint16(parent ? Level(parent) + 1 : 1), item});
        return at;
    }
    void* Remove(Uint32 p, bool withChildren)
    {
        if (p < 1 || p > Count())
            return nullptr;
        void* item = e[p - 1].item;
        if (withChildren || ChildCount(p) == 0) {
            e.erase(e.begin() + (p - 1), e.begin() + (RunEnd(p) - 1));
        } else {
            // Only the first child's run moves up a level. Levels 1,2,3,2 with p = 1 become 1,2,2:
            // the first child takes the place, and its former sibling is now its child.
            const Uint32 end = RunEnd(p + 1);
            for (Uint32 q = p + 1; q < end; q++)
                e[q - 1].level--;
            e.erase(e.begin() + (p - 1));
        }
        Shrink();
        return item;
    }
    bool RemoveChildren(Uint32 p)
    {
        if (p < 1 || p > Count())
            return false;
        // For a leaf the range is empty, and the result is still true.
        e.erase(e.begin() + p, e.begin() + (RunEnd(p) - 1));
        Shrink();
        return true;
    }
    void Sort(Uint32 parent, CHierArray::CompareProc compare, void* context)
    {
        if (e.empty() || parent > Count() || (parent && ChildCount(parent) == 0))
            return;
        const Uint16 level = parent ? Level(parent) : 0;
        for (bool swapped = true; swapped;) {
            swapped = false;
            Uint32 a = parent + 1;
            for (;;) {
                const Uint32 b = RunEnd(a);
                if (b > Count() || Level(b) <= level)
                    break;
                // Equal items stay put, which keeps the sort stable and lets the passes end.
                if (compare(e[a - 1].item, e[b - 1].item, context) > 0) {
                    std::vector<Entry> runA(e.begin() + (a - 1), e.begin() + (b - 1));
                    const Uint32 bEnd = RunEnd(b);
                    std::vector<Entry> runB(e.begin() + (b - 1), e.begin() + (bEnd - 1));
                    std::copy(runB.begin(), runB.end(), e.begin() + (a - 1));
                    std::copy(runA.begin(), runA.end(), e.begin() + (a - 1 + runB.size()));
                    // Follows the run just moved back, to compare it with its next sibling.
                    a += Uint32(runB.size());
                    swapped = true;
                } else {
                    a = b;
                }
            }
        }
    }
};

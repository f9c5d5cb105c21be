// The node array under operations the input picks, checked after every step
// against its plain algorithms: entries, levels, child counts, parents,
// capacity, and the walks.
#include "client/views/CHierArray.h"
#include "fuzz/FuzzReached.h"
#include "tests/support/PlainForest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Applies the same operations to a CHierArray and a PlainForest and aborts at the first
// difference. The input is read in byte pairs, the first choosing the operation and item, the
// second the position. Both sides store pointers into gItems, so Check compares entries by
// address.
Uint8 gItems[16];

// Values count modulo 5, so different items can tie: items 0 and 5 hold 0 and 35, both 0 here.
// Both sorts must therefore leave ties in the same order too.
int ByByte(void* a, void* b, void* context)
{
    // the context flips the order, so both directions are tried
    const int d = int(*static_cast<Uint8*>(a) % 5) - int(*static_cast<Uint8*>(b) % 5);
    return context ? -d : d;
}

void Check(const CHierArray& h, const PlainForest& m)
{
    if (h.GetCount() != m.Count() || h.GetCapacity() != m.capacity || h.GetTopCount() != m.ChildCount(0))
        std::abort();
    for (Uint32 q = 1; q <= m.Count(); q++) {
        if (h.GetItem(q) != m.e[q - 1].item || h.GetLevel(q) != m.Level(q) ||
            h.GetChildCount(q) != m.ChildCount(q) || h.GetParentIndex(q) != m.Parent(q) ||
            h.GetRunEnd(q) != m.RunEnd(q))
            std::abort();
    }
    // Positions just outside the entries must read as null or level 0.
    if (h.GetItem(0) || h.GetItem(m.Count() + 1) || h.GetLevel(m.Count() + 1))
        std::abort();
    // the sibling walk of the top level meets every level-1 entry once
    Uint32 pos = 0, seen = 0;
    void* out = nullptr;
    if (h.GetNext(&out, &pos, true)) {
        seen = 1;
        while (h.GetNext(&out, &pos, true))
            seen++;
    }
    if (seen != m.ChildCount(0))
        std::abort();
    // The backward walk starts one past the last entry and, with false, must meet the entries of
    // all levels.
    pos = m.Count() + 1;
    seen = 0;
    while (h.GetPrev(&out, &pos, false))
        seen++;
    if (seen != m.Count())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (int i = 0; i < 16; i++)
        gItems[i] = Uint8(i * 7);
    CHierArray h;
    PlainForest m;
    for (std::size_t at = 0; at + 2 <= size; at += 2) {
        const Uint8 op = data[at] % 8;
        // Ranges from 0 to one past the last entry, so with three entries p is 0 to 4 and a
        // position without an entry is tried too.
        const Uint32 p = data[at + 1] % (m.Count() + 2);
        // The high four bits pick the item, the low three the operation: 0x53 is operation 3 with
        // item 5.
        void* item = &gItems[data[at] >> 4];
        switch (op) {
        case 0:
        case 1:
        case 2:
            if (h.Insert(p, item) != m.Insert(p, item))
                std::abort();
            break;
        case 3:
        case 4:
            if (h.Remove(p, op == 4) != m.Remove(p, op == 4))
                std::abort();
            break;
        case 5:
            if (h.RemoveChildren(p) != m.RemoveChildren(p))
                std::abort();
            break;
        case 6: {
            void* flip = (data[at] & 0x10) ? &gItems[0] : nullptr;
            h.SortChildren(p, ByByte, flip);
            m.Sort(p, ByByte, flip);
            break;
        }
        case 7:
            if (data[at] & 0x80) {
                // Check compares capacities as well, so Clear must bring the capacity back to that
                // of a new PlainForest.
                h.Clear();
                m = PlainForest();
            }
            break;
        }
        Check(h, m);
        FuzzReached();
    }
    return 0;
}

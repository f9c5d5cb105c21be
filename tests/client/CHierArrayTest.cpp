/*
 * Exercises a tree whose entries are addressed by 1-based positions in depth-first order, with 0
 * standing for the level above the top entries. Shape turns a whole tree into one string such as
 * "a(c1(g) c2) b", so a test can change the tree and compare its structure at a glance.
 * BuildSample supplies the small tree shared by several tests. The last test applies random
 * operations to the array and to PlainForest side by side and compares the two after each step.
 */
#include "client/views/CHierArray.h"
#include "tests/support/PlainForest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// Items are C strings, so failures print readably.
void* Item(const char* name) { return const_cast<char*>(name); }

// Orders by byte value, so capitals come before small letters. The third argument is the context
// handed to SortChildren, not needed here.
int ByName(void* a, void* b, void*)
{
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// "a b(c d) e" style: each entry as name, children in parentheses.
std::string Shape(const CHierArray& h)
{
    std::string s;
    // Tracks the level of the text written so far. For the sample the levels run 1, 2, 3, 2, 1:
    // each rise opens a bracket and each fall closes one.
    Uint16 level = 1;
    for (Uint32 p = 1; p <= h.GetCount(); p++) {
        for (; level < h.GetLevel(p); level++)
            s += "(";
        for (; level > h.GetLevel(p); level--)
            s += ")";
        // Only the first entry and a first child go without a space in front.
        if (!s.empty() && s.back() != '(')
            s += " ";
        s += static_cast<const char*>(h.GetItem(p));
    }
    // The last entry may lie deep in the tree, so the brackets still open are closed here.
    for (; level > 1; level--)
        s += ")";
    return s;
}

// a(c1(g) c2) b
void BuildSample(CHierArray& h)
{
    // Positions move as entries go in: b lands at 2 and ends at 5. The saved a and c1 stay valid
    // because every later insertion lands behind them. In an empty array the result is a=1, c1=2,
    // g=3, c2=4, b=5.
    const Uint32 a = h.Insert(0, Item("a"));
    h.Insert(0, Item("b"));
    const Uint32 c1 = h.Insert(a, Item("c1"));
    h.Insert(c1, Item("g"));
    h.Insert(a, Item("c2"));
}

} // namespace

TEST(CHierArray, InsertAppendsAfterTheParentsWholeRun)
{
    CHierArray h;
    EXPECT_EQ(h.Insert(0, Item("a")), 1u);
    EXPECT_EQ(h.GetTopCount(), 1u);
    EXPECT_EQ(h.GetCapacity(), 8u);
    // The array already holds one "a", so the sample's entries all sit one position further on:
    // its a is at 2 and its c1 at 3.
    BuildSample(h);
    EXPECT_EQ(Shape(h), "a a(c1(g) c2) b");
    EXPECT_EQ(h.GetChildCount(2), 2u);
    EXPECT_EQ(h.GetChildCount(3), 1u);
    // Position 0 counts the top entries, and a position past the end has no children.
    EXPECT_EQ(h.GetChildCount(0), 3u);
    EXPECT_EQ(h.GetChildCount(99), 0u);

    // refused: no change
    EXPECT_EQ(h.Insert(7, Item("x")), 0u);
    // Zero is no entry's position, so it can report a refusal, here for a null item and above for
    // a parent one past the six entries.
    EXPECT_EQ(h.Insert(1, nullptr), 0u);
    EXPECT_EQ(Shape(h), "a a(c1(g) c2) b");
}

TEST(CHierArray, BlockGrowsAndShrinksInStepsOfEight)
{
    CHierArray h;
    for (int i = 0; i < 8; i++)
        h.Insert(0, Item("x"));
    EXPECT_EQ(h.GetCapacity(), 8u);
    h.Insert(0, Item("x"));
    EXPECT_EQ(h.GetCapacity(), 16u);
    while (h.GetCount() < 48)
        h.Insert(0, Item("x"));
    EXPECT_EQ(h.GetCapacity(), 48u);
    while (h.GetCount() > 15)
        h.Remove(h.GetCount(), true);
    // Shrinking lags behind growing: 15 entries would have grown the block only to 16, yet 24 are
    // kept.
    EXPECT_EQ(h.GetCapacity(), 24u);
    while (h.GetCount() > 0)
        h.Remove(1, true);
    EXPECT_EQ(h.GetCapacity(), 0u);
    EXPECT_EQ(h.GetTopCount(), 0u);
    // A reserved block takes the whole fill without growing.
    h.Reserve(100);
    // The block may be larger than asked for, so the real size is noted and later compared with
    // itself.
    const Uint32 reserved = h.GetCapacity();
    EXPECT_GE(reserved, 100u);
    // Even rounds add a top entry and odd rounds a child of entry 1. Round 0 creates that parent,
    // which stays at position 1, and the 50 odd rounds give it 50 children.
    for (int i = 0; i < 100; i++)
        h.Insert(i % 2 ? 1 : 0, Item("x"));
    EXPECT_EQ(h.GetCapacity(), reserved);
    EXPECT_EQ(h.GetChildCount(1), 50u);
    // A smaller request does not give the block back.
    h.Reserve(0);
    EXPECT_EQ(h.GetCapacity(), reserved);
}

TEST(CHierArray, RemoveWithAndWithoutChildren)
{
    // Without its children, an entry is replaced by its first child, which also takes over the
    // remaining children. Removing a from a(c1(g) c2) therefore gives c1(g c2), and c2 drops from
    // sibling to child.
    struct Case {
        Uint32 position;
        bool withChildren;
        const char* removed;
        const char* after;
    } cases[] = {
        {1, false, "a", "c1(g c2) b"},  // the first child is promoted
        {1, true, "a", "b"},
        {2, false, "c1", "a(g c2) b"},
        {2, true, "c1", "a(c2) b"},
        {3, false, "g", "a(c1 c2) b"},  // a leaf either way
        {5, true, "b", "a(c1(g) c2)"},
        {0, true, nullptr, "a(c1(g) c2) b"},
        {6, false, nullptr, "a(c1(g) c2) b"},
    };
    for (const Case& c : cases) {
        CHierArray h;
        BuildSample(h);
        void* removed = h.Remove(c.position, c.withChildren);
        // EXPECT_STREQ accepts two null pointers as equal, which covers the positions that do not
        // exist.
        EXPECT_STREQ(static_cast<const char*>(removed), c.removed) << c.position;
        EXPECT_EQ(Shape(h), c.after) << c.position << " " << c.withChildren;
    }
    CHierArray h;
    BuildSample(h);
    h.Remove(1, false);
    EXPECT_EQ(h.GetChildCount(1), 2u);  // c1 now holds g and c2
    EXPECT_EQ(h.GetTopCount(), 2u);
}

TEST(CHierArray, RemoveChildren)
{
    CHierArray h;
    BuildSample(h);
    // Position 0 is refused here, although it names the top level for Insert and SortChildren, so
    // this call cannot empty the tree.
    EXPECT_FALSE(h.RemoveChildren(0));
    EXPECT_FALSE(h.RemoveChildren(6));
    EXPECT_TRUE(h.RemoveChildren(3));  // a leaf: nothing to do
    EXPECT_EQ(Shape(h), "a(c1(g) c2) b");
    // The whole subtree goes, grandchild g included, not just the direct children.
    EXPECT_TRUE(h.RemoveChildren(1));
    EXPECT_EQ(Shape(h), "a b");
    EXPECT_EQ(h.GetChildCount(1), 0u);
    EXPECT_EQ(h.GetTopCount(), 2u);
}

TEST(CHierArray, ParentsAndLevels)
{
    CHierArray h;
    BuildSample(h);
    // A parent of 0 is returned both for a top entry and for a position outside the tree. Only the
    // level tells them apart: 1 for a top entry, 0 for none.
    struct Case {
        Uint32 position;
        Uint32 parent;
        Uint16 level;
    } cases[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 1, 2}, {5, 0, 1}, {0, 0, 0}, {6, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(h.GetParentIndex(c.position), c.parent) << c.position;
        EXPECT_EQ(h.GetLevel(c.position), c.level) << c.position;
        // An arbitrary marker that shows whether the call wrote to out.
        Uint32 out = 77;
        void* item = h.GetParentItem(c.position, &out);
        EXPECT_EQ(item, c.parent ? h.GetItem(c.parent) : nullptr);
        EXPECT_EQ(out, c.parent ? c.parent : 77u);  // untouched when there is none
    }
}

TEST(CHierArray, IteratesForwardAndBackward)
{
    CHierArray h;
    BuildSample(h);
    // Forward walks start from 0 and backward walks from one past the end, here 6; anything beyond
    // that is refused. Sibling steps jump over subtrees, so 1 leads to 5. When a step fails the
    // position is left as it was, which lets a loop stop on the result alone.
    struct Case {
        bool forward, siblings;
        Uint32 from;
        bool result;
        Uint32 to;
    } cases[] = {
        {true, false, 0, true, 1},   {true, false, 4, true, 5}, {true, false, 5, false, 5},
        {true, true, 0, true, 1},    {true, true, 1, true, 5},  {true, true, 2, true, 4},
        {true, true, 4, false, 4},  // last child of a: false though b follows
        {false, false, 6, true, 5},  {false, true, 6, true, 5}, {false, false, 1, false, 1},
        {false, true, 5, true, 1},   {false, true, 4, true, 2}, {false, true, 2, false, 2},
        {false, true, 7, false, 7},
    };
    for (const Case& c : cases) {
        Uint32 pos = c.from;
        void* out = nullptr;
        const bool r = c.forward ? h.GetNext(&out, &pos, c.siblings) : h.GetPrev(&out, &pos, c.siblings);
        EXPECT_EQ(r, c.result) << c.forward << c.siblings << " from " << c.from;
        EXPECT_EQ(pos, c.to) << c.forward << c.siblings << " from " << c.from;
        if (r) {
            EXPECT_EQ(out, h.GetItem(pos));
        }
    }
}

TEST(CHierArray, SortMovesRunsAndSortsOneLevel)
{
    CHierArray h;
    const Uint32 z = h.Insert(0, Item("z"));
    h.Insert(z, Item("q"));
    h.Insert(z, Item("p"));
    const Uint32 m = h.Insert(0, Item("m"));
    h.Insert(m, Item("y"));
    h.Insert(0, Item("a"));
    // Only the direct children of the given position are ordered, and each carries its subtree
    // along: z moves to the end with q and p still unsorted beneath it.
    h.SortChildren(0, ByName, nullptr);
    EXPECT_EQ(Shape(h), "a m(y) z(q p)");
    h.SortChildren(0, [](void*, void*, void*) { return 0; }, nullptr);
    EXPECT_EQ(Shape(h), "a m(y) z(q p)");
    // The first sort moved z from position 1 to 4, so its children are sorted through the new
    // position.
    h.SortChildren(4, ByName, nullptr);
    EXPECT_EQ(Shape(h), "a m(y) z(p q)");
    h.SortChildren(3, ByName, nullptr);  // a leaf: nothing
    EXPECT_EQ(Shape(h), "a m(y) z(p q)");
    CHierArray empty;
    empty.SortChildren(0, ByName, nullptr);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CHierArray, SortIsStable)
{
    // equal first letters keep their order
    const char* names[] = {"b1", "a1", "b2", "a2", "c1", "a3"};
    CHierArray h;
    for (const char* n : names)
        h.Insert(0, Item(n));
    h.SortChildren(0, [](void* a, void* b, void*) { return int(*(char*)a) - int(*(char*)b); }, nullptr);
    EXPECT_EQ(Shape(h), "a1 a2 a3 b1 b2 c1");
}

// A list that came in order costs one compare per neighbour, with its
// subtrees; one child out of place still sorts, stably.
TEST(CHierArray, SortOfChildrenInOrderComparesEachNeighbourOnce)
{
    // The array keeps pointers to these buffers, so they must outlive it, and a name edited later
    // is what the next sort sees.
    static char names[600][8];
    CHierArray h;
    for (int i = 0; i < 600; i++) {
        std::snprintf(names[i], sizeof names[i], "n%04d", i);
        const Uint32 at = h.Insert(0, Item(names[i]));
        if (i % 7 == 0 || i == 599)
            h.Insert(at, Item("child"));
    }
    const std::string before = Shape(h);
    int compares = 0;
    // The counter travels through the context argument of SortChildren, which passes it on to each
    // comparison.
    auto counted = [](void* a, void* b, void* n) {
        ++*static_cast<int*>(n);
        return ByName(a, b, nullptr);
    };
    h.SortChildren(0, counted, &compares);
    EXPECT_EQ(Shape(h), before);
    // 600 entries have 599 neighbouring pairs.
    EXPECT_EQ(compares, 599);

    const Uint32 lastTop = h.GetCount() - 1; // "n0599" with its child
    ASSERT_STREQ(static_cast<const char*>(h.GetItem(lastTop)), "n0599");
    names[599][0] = 'a'; // "a0599" now belongs first
    h.SortChildren(0, counted, &compares);
    // The expected text is the old one with its last piece, " n0599(child)", cut off and the
    // renamed entry put in front with its child.
    EXPECT_EQ(Shape(h), "a0599(child) " + before.substr(0, before.size() - std::string(" n0599(child)").size()));
}

// Random operations against the plain algorithms.
TEST(CHierArray, FollowsThePlainAlgorithms)
{
    static const char* names[] = {"k", "d", "x", "d", "a", "q", "m", "d"};
    // The fixed seed makes a failing trial repeat exactly. Adding or removing a draw changes all
    // that follows it.
    std::mt19937 rng(7125);
    for (int trial = 0; trial < 30; trial++) {
        CHierArray h;
        PlainForest model;
        Uint32 lastParent = 0;
        for (int step = 0; step < 400; step++) {
            const Uint32 count = model.Count();
            // Runs from 0 to one past the last entry, so both edges are hit as well as the valid
            // positions.
            const Uint32 p = rng() % (count + 2);
            switch (rng() % 10) {
            case 0: case 1: case 2: case 3: case 4: {
                // runs of insertions under one parent, as a folder is filled
                const Uint32 parent = rng() % 2 ? p : lastParent;
                void* item = rng() % 50 ? Item(names[rng() % 8]) : nullptr;
                ASSERT_EQ(h.Insert(parent, item), model.Insert(parent, item));
                lastParent = parent;
                break;
            }
            case 5: case 6: {
                const bool with = rng() % 2;
                ASSERT_EQ(h.Remove(p, with), model.Remove(p, with));
                break;
            }
            case 7:
                ASSERT_EQ(h.RemoveChildren(p), model.RemoveChildren(p));
                break;
            case 8:
                h.SortChildren(p, ByName, nullptr);
                model.Sort(p, ByName, nullptr);
                break;
            case 9:
                // Clearing is kept rare, about one step in 200, so that trees have time to grow.
                if (rng() % 20 == 0) {
                    h.Clear();
                    model = PlainForest();
                }
                break;
            }
            ASSERT_EQ(h.GetCount(), model.Count());
            // The capacity is modelled too, which makes the growing and shrinking steps part of
            // what must match.
            ASSERT_EQ(h.GetCapacity(), model.capacity);
            ASSERT_EQ(h.GetTopCount(), model.ChildCount(0));
            for (Uint32 q = 1; q <= model.Count(); q++) {
                // Positions start at 1, while the model's vector starts at 0.
                ASSERT_EQ(h.GetItem(q), model.e[q - 1].item) << trial << "/" << step << " @" << q;
                ASSERT_EQ(h.GetLevel(q), model.Level(q));
                ASSERT_EQ(h.GetChildCount(q), model.ChildCount(q));
                ASSERT_EQ(h.GetParentIndex(q), model.Parent(q));
                ASSERT_EQ(h.GetRunEnd(q), model.RunEnd(q));
            }
        }
    }
}

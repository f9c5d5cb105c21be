/*
 * Checks how CPtrList sizes its storage, numbers its positions from 1, removes items, sorts and
 * iterates. The items are addresses inside gItems, so Indexes can turn a list back into array
 * indexes by pointer subtraction and compare whole orders at once. The integers stored there
 * matter only to the sort test.
 */
#include "framework/base/CPtrList.h"
#include "framework/base/UError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
int gItems[100];
void* P(int i) { return &gItems[i]; }
Int32 CompareInts(void* a, void* b, Uint32 userValue)
{
    // Sort must pass its second argument through unchanged to each comparison.
    EXPECT_EQ(99u, userValue);
    return *static_cast<int*>(a) - *static_cast<int*>(b);
}
std::vector<int> Indexes(const CPtrList& list)
{
    std::vector<int> out;
    // Zero starts the iteration; GetNext moves the index on to the position of the item it
    // returns.
    Uint32 i = 0;
    void* item;
    while (list.GetNext(i, item))
        out.push_back(int(static_cast<int*>(item) - gItems));
    return out;
}
} // namespace

TEST(CPtrList, GrowsInStepsOfEight)
{
    CPtrList list;
    EXPECT_EQ(0u, list.GetCapacity());
    EXPECT_EQ(1u, list.AddItem(P(0)));
    EXPECT_EQ(8u, list.GetCapacity());
    // The ninth item no longer fits in 8 slots and takes the capacity to 16; the seventeenth below
    // takes it to 24.
    for (int i = 1; i < 9; ++i)
        list.AddItem(P(i));
    EXPECT_EQ(16u, list.GetCapacity());
    for (int i = 9; i < 17; ++i)
        list.AddItem(P(i));
    EXPECT_EQ(24u, list.GetCapacity());
    EXPECT_EQ(P(16), list.GetItem(17));
    EXPECT_EQ(nullptr, list.GetItem(0));
    EXPECT_EQ(nullptr, list.GetItem(18));
    EXPECT_THROW(list.AddItem(nullptr), SError);
    EXPECT_EQ(17u, list.GetCount());
}

TEST(CPtrList, ShrinksWhenMoreThan32SlotsAreSpare)
{
    CPtrList list;
    list.Preallocate(48);
    EXPECT_EQ(48u, list.GetCapacity());
    for (int i = 0; i < 16; ++i)
        list.AddItem(P(i));
    // With 16 items in 48 slots, 32 are spare and the block stays. Removing one makes 33 spare, so
    // it shrinks to 15 rounded up to a multiple of eight, 16.
    list.RemoveItemAt(16);
    EXPECT_EQ(15u, list.GetCount());
    EXPECT_EQ(16u, list.GetCapacity());
    list.AddItem(P(50));
    EXPECT_EQ(16u, list.GetCapacity());
    list.AddItem(P(51));
    EXPECT_EQ(24u, list.GetCapacity());

    // Removing the last item of a large block frees it.
    CPtrList big;
    big.Preallocate(40);
    big.AddItem(P(1));
    big.RemoveItem(P(1));
    EXPECT_EQ(0u, big.GetCapacity());
    big.AddItem(P(1));
    EXPECT_EQ(8u, big.GetCapacity());
    big.RemoveItem(P(1)); // 8 spare slots: kept
    EXPECT_EQ(8u, big.GetCapacity());
}

TEST(CPtrList, InsertAndRemovePositions)
{
    CPtrList fresh;
    // A position past the end is clamped, so in an empty list the item lands at 1.
    EXPECT_EQ(1u, fresh.InsertItem(5, P(9)));

    CPtrList list;
    list.AddItem(P(1));
    list.AddItem(P(2));
    list.AddItem(P(3));
    // Position 0 counts as the front, and 99 as the end, which is 5 once four items are in.
    EXPECT_EQ(1u, list.InsertItem(0, P(0)));
    EXPECT_EQ(5u, list.InsertItem(99, P(4)));
    EXPECT_EQ(2u, list.InsertItem(2, P(7)));
    EXPECT_EQ(std::vector<int>({0, 7, 1, 2, 3, 4}), Indexes(list));

    EXPECT_EQ(nullptr, list.RemoveItemAt(0));
    EXPECT_EQ(nullptr, list.RemoveItemAt(7));
    EXPECT_EQ(6u, list.GetCount());

    list.AddItem(P(7)); // 7 at positions 2 and 7
    // Only the first match goes and its old position is returned; the other one slides from 7 to
    // 6.
    EXPECT_EQ(2u, list.RemoveItem(P(7)));
    EXPECT_EQ(6u, list.GetItemIndex(P(7)));
    EXPECT_EQ(0u, list.RemoveItem(nullptr));
    EXPECT_EQ(0u, list.RemoveItem(P(50)));

    // Truncating to more than the count changes nothing, neither adding nor removing items.
    list.Truncate(10);
    EXPECT_EQ(6u, list.GetCount());
    list.Truncate(2);
    EXPECT_EQ(std::vector<int>({0, 1}), Indexes(list));
    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(0u, list.GetCapacity());
}

TEST(CPtrList, SortAndIteration)
{
    CPtrList list;
    // A missing comparison procedure is an error even when the list is empty.
    EXPECT_THROW(list.Sort(nullptr, 0), SError);
    list.AddItem(P(1));
    list.Sort([](void*, void*, Uint32) -> Int32 {
        ADD_FAILURE() << "one item needs no comparison";
        return 0;
    }, 0);

    // The 3 appears twice, which is why the check below allows equal neighbours.
    int values[] = {5, 3, 9, 1, 7, 3, 8, 0, 2, 6, 4};
    for (int i = 0; i < 11; ++i)
        gItems[20 + i] = values[i];
    CPtrList nums;
    for (int i = 0; i < 11; ++i)
        nums.AddItem(P(20 + i));
    nums.Sort(CompareInts, 99);
    int prev = -1;
    Uint32 index = 0;
    int* item;
    while (nums.GetNext(index, item)) {
        EXPECT_LE(prev, *item);
        prev = *item;
    }
    // The call that finds no more items leaves the index one past the last of the eleven.
    EXPECT_EQ(12u, index);
}

// The tree template's node operations, rows, notifications and keys,
// against the plain model.
#include "TreeFixture.h"

#include "FailingMemory.h"
#include "framework/base/UError.h"

#include <random>

namespace {

// Takes untyped pointers so that tree and model can share it. Keys with the same remainder tie,
// such as 4 and 7, which makes an unstable sort visible.
int ByKeyMod3(void* a, void* b, void*)
{
    return static_cast<TreeItem*>(a)->key % 3 - static_cast<TreeItem*>(b)->key % 3;
}

// Any non-null user pointer reverses the order: keys 5 and 3 give 2, or -2 when user is set. The
// model's sort takes untyped pointers, so callers wrap this in a lambda for it.
int ByKeyTyped(TreeItem* a, TreeItem* b, void* user)
{
    const int d = a->key - b->key;
    return user ? -d : d;
}

using TreeTest = TreeFixture;

TEST_F(TreeTest, InsertUnderACollapsedParentThenExpand)
{
    EXPECT_EQ(Insert(0, 1), 1u);
    EXPECT_EQ(Log(), "I 1 1");
    EXPECT_EQ(Insert(1, 2), 2u);
    EXPECT_EQ(Insert(1, 3, false), 3u);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(tree.GetItemCount(), 1u);
    EXPECT_TRUE(tree.ExpandItem(1));
    model.ExpandItem(1);
    EXPECT_EQ(Log(), "V 2 1, V 3 1, I 2 2, D 1 2"); // the shown rows told once
    // False when there is nothing to do: node 1 is already expanded, and node 3 was inserted as
    // not expandable.
    EXPECT_FALSE(tree.ExpandItem(1));
    EXPECT_FALSE(tree.ExpandItem(3));
    EXPECT_EQ(Insert(2, 4), 3u); // under a collapsed child: no row
    EXPECT_EQ(Insert(1, 5), 5u); // after the descendants of 1's children
    // The new item is node 5 but row 4, because node 3, inserted under the collapsed node 2, has
    // no row.
    EXPECT_EQ(Log(), "I 4 1");
    EXPECT_EQ(Rows(), "1 2 3 5");
    // There is no node 9 to insert under, and a null item is refused too. The null insertion runs
    // on the tree alone, so Same() proves that it left nothing behind.
    EXPECT_EQ(Insert(9, 6), 0u);
    EXPECT_EQ(tree.InsertItem(0, nullptr, false), 0u);
    Same();
}

TEST_F(TreeTest, ExpandRestoresAGrandchildInDisplayOrder)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(2, 3);
    Insert(1, 4);
    // The disclosure values are 0 for a node that cannot expand, 1 for collapsed and 2 for
    // expanded.
    tree.SetDisclosure(1, 2);
    model.SetDisclosure(1, 2);
    tree.SetDisclosure(2, 2);
    model.SetDisclosure(2, 2);
    Log();
    tree.SetDisclosure(1, 1);
    model.SetDisclosure(1, 1);
    // Collapsing takes the rows away one by one. Each removal moves the next node up into row 2,
    // so the log says "R 2 1" three times while the node numbers run from 2 to 4.
    EXPECT_EQ(Log(), "V 2 0, R 2 1, V 3 0, R 2 1, V 4 0, R 2 1, D 1 1");
    EXPECT_EQ(tree.GetDisclosure(2), 2);
    tree.SetDisclosure(1, 2);
    model.SetDisclosure(1, 2);
    // Node 2 kept its expanded state while hidden, so opening node 1 brings node 3 back between 2
    // and 4. Showing is reported as one run of three rows, unlike hiding.
    EXPECT_EQ(Log(), "V 2 1, V 3 1, V 4 1, I 2 3, D 1 2");
    EXPECT_EQ(Rows(), "1 2 3 4");
}

TEST_F(TreeTest, CollapseDeselectsBeforeTheRowsGo)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(1, 3);
    Insert(0, 4);
    tree.ExpandItem(1);
    model.ExpandItem(1);
    // Selecting with true adds to the selection, so all three nodes are selected together.
    for (Uint32 node : {2u, 3u, 4u}) {
        EXPECT_TRUE(tree.SelectItem(node, true));
        model.SelectItem(node, true);
    }
    Log();
    Click(1, 5); // on the triangle
    // For each child the order is hidden, deselected, row removed, so the owner hears of the lost
    // selection while the row still counts. Node 4 is outside the collapsed branch and stays
    // selected, which makes it the first selected node.
    EXPECT_EQ(Log(), "V 2 0, S 2 0, R 2 1, V 3 0, S 3 0, R 2 1, D 1 1");
    EXPECT_EQ(tree.GetFirstSelectedNode(), 4u);
    EXPECT_FALSE(tree.SelectItem(2, true)) << "hidden nodes are never selected";
    EXPECT_EQ(Log(), "");
}

TEST_F(TreeTest, LeftRightAndTheirRepeats)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(1, 3);
    Insert(0, 4);
    tree.SelectItem(1, true);
    model.SelectItem(1, true);
    Log();
    Key(kItemKeyRight);
    EXPECT_EQ(Log(), "V 2 1, V 3 1, I 2 2, D 1 2"); // the shown rows told once
    // The first press expanded node 1 and left the selection there. Repeats do not expand: they
    // walk down the visible rows, from 1 to 2 and then to 3.
    Key(kItemKeyRight, 0, true); // a repeat moves the selection
    EXPECT_EQ(Log(), "S 1 0, S 2 1");
    Key(kItemKeyRight, 0, true);
    EXPECT_EQ(Log(), "S 2 0, S 3 1");
    // Up means the previous visible row, not the parent: from node 3 the selection goes to its
    // sibling 2, though the parent of both is 1.
    Key(kItemKeyLeft); // a leaf: the selection moves up
    EXPECT_EQ(Log(), "S 3 0, S 2 1");
    Key(kItemKeyUp);
    Key(kItemKeyLeft); // on the expanded node: collapses, keeps the selection
    EXPECT_EQ(Log(), "S 2 0, S 1 1, V 2 0, R 2 1, V 3 0, R 2 1, D 1 1");
    Key(kItemKeyLeft);
    EXPECT_EQ(Log(), "") << "the first row: taken, nothing changes";
    // Nodes 2 and 3 are hidden again, so the next row below node 1 is node 4.
    Key(kItemKeyDown);
    EXPECT_EQ(Log(), "S 1 0, S 4 1");
}

TEST_F(TreeTest, ShiftDownExpandsAllAndShiftUpCollapsesTheVisible)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(2, 3);
    Insert(3, 4, false);
    Insert(0, 5);
    Insert(5, 6);
    Insert(5, 7, false);
    Log();
    // Node 6 lies under the collapsed node 5. Its new state is kept, but as no row changes there
    // is no D in the log either.
    tree.SetDisclosure(6, 2); // hidden: only stored
    model.SetDisclosure(6, 2);
    EXPECT_EQ(Log(), "");
    Key(kItemKeyDown, kModifierShift);
    EXPECT_EQ(Rows(), "1 2 3 4 5 6 7");
    Log();
    // Hides nodes 6 and 7 again while 6 is still expanded, to set up the check on hidden nodes at
    // the end.
    tree.SetDisclosure(5, 1);
    model.SetDisclosure(5, 1);
    Log();
    Key(kItemKeyUp, kModifierShift);
    // The deepest visible parent closes first: 3, then 2, then 1. Each step therefore has just one
    // row left to remove, and node 5, already collapsed, is not mentioned.
    EXPECT_EQ(Log(), "V 4 0, R 4 1, D 3 1, V 3 0, R 3 1, D 2 1, V 2 0, R 2 1, D 1 1");
    EXPECT_EQ(Rows(), "1 5");
    EXPECT_EQ(tree.GetDisclosure(6), 2) << "hidden expanded nodes keep their state";
}

TEST_F(TreeTest, TheTrianglesClickZone)
{
    tree.SetItemBehaviour(0x0061);
    Insert(0, 1);
    Insert(1, 2);
    tree.SetDisclosure(1, 2);
    model.SetDisclosure(1, 2);
    Insert(2, 3);
    Log();
    // The cases run in order on one tree, so each log builds on the state the case before it left.
    // The first click opens node 2, the second closes it, the next three move the selection, and
    // the last collapses node 1 over the selected node 2. Row 1 is one level up and its zone lies
    // further left: x = 30 selects there, while in row 2 it would still be inside 10 to 34.
    struct SCase {
        Uint32 row;
        Int32 x;
        const char* log;
    } cases[] = {
        {2, 10, "V 3 1, I 3 1, D 2 2"},          // inside x0 = 10 .. 34
        {2, 34, "V 3 0, R 3 1, D 2 1"},
        {2, 35, "S 2 1"},                        // right of it: selects
        {1, 30, "S 2 0, S 1 1"},
        {2, 9, "S 1 0, S 2 1"},                  // left of x0: a plain row click
        {1, 22, "V 2 0, S 2 0, R 2 1, D 1 1"},   // 2 pixels right of the triangle
    };
    for (const SCase& c : cases) {
        Click(c.row, c.x);
        EXPECT_EQ(Log(), c.log) << c.row << " " << c.x;
    }
}

TEST_F(TreeTest, ExpandParentsOpensEveryClosedAncestor)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(2, 3);
    Insert(3, 4, false);
    Log();
    // Succeeds on a hidden node: the state is stored for when the node is shown, without a
    // notification.
    EXPECT_TRUE(tree.SetDisclosure(3, 2));
    model.SetDisclosure(3, 2);
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(tree.ExpandParents(4));
    model.ExpandParents(4);
    // Nodes 1 and 2 were both closed, yet there is just one D. Node 2 is opened while it is still
    // hidden, which is silent; opening node 1 then shows 2, 3 and 4 as one run.
    EXPECT_EQ(Log(), "V 2 1, V 3 1, V 4 1, I 2 3, D 1 2");
    // Still true when the ancestors are already open; false is for numbers that name no node, here
    // 0 and 5.
    EXPECT_TRUE(tree.ExpandParents(4));
    EXPECT_FALSE(tree.ExpandParents(0));
    EXPECT_FALSE(tree.ExpandParents(5));
    EXPECT_FALSE(tree.SetDisclosure(5, 2));
}

TEST_F(TreeTest, RemoveChildrenReportsTheirRows)
{
    Insert(0, 1);
    // An expandable node can be opened before it has children. The five nodes inserted below then
    // get rows at once, ahead of item 9, which moves from node 2 to node 7.
    tree.SetDisclosure(1, 2);
    model.SetDisclosure(1, 2);
    Insert(0, 9);
    for (int i = 2; i <= 6; i++)
        Insert(1, i, false);
    Log();
    EXPECT_TRUE(tree.RemoveChildren(1));
    model.RemoveChildren(1);
    // The five rows go in a single report, with no V for the removed nodes.
    EXPECT_EQ(Log(), "R 2 5");
    EXPECT_EQ(tree.GetDisclosure(1), 2);
    // False because node 1 has no children left, and for 0 because that names no node: emptying
    // the top level is the job of RemoveAllItems.
    EXPECT_FALSE(tree.RemoveChildren(1));
    EXPECT_FALSE(tree.RemoveChildren(0));
    EXPECT_EQ(Insert(1, 7), 2u) << "refilled under the expanded triangle";
    EXPECT_EQ(Log(), "I 2 1");
    tree.RemoveAllItems();
    model.RemoveAll();
    EXPECT_EQ(Log(), "R 1 3");
    // Emptying the tree also gives up the row storage. A second call on the empty tree then
    // reports nothing.
    EXPECT_EQ(tree.GetRowCapacity(), 0u);
    tree.RemoveAllItems();
    EXPECT_EQ(Log(), "");
}

TEST_F(TreeTest, RemovingANodeWithoutItsChildrenKeepsTheVisibilityRule)
{
    // 1 [2 [3], 4 [5]]: removing 1 without its children promotes 2, which
    // adopts 4; 4's subtree shows exactly when 2 is visible and expanded.
    struct SCase {
        Uint8 state1, state2;
        bool expandable2;
        const char* log;
        const char* rows;
        Uint8 newState;
    } cases[] = {
        {2, 2, true, "R 1 1", "2 3 4 5", 2},
        {2, 1, true, "R 1 1, V 3 0, R 2 1, V 4 0, R 2 1", "2", 1},
        {2, 0, false, "R 1 1, D 1 1, V 3 0, R 2 1, V 4 0, R 2 1", "2", 1},
        {1, 2, true, "V 1 1, V 2 1, V 3 1, V 4 1, I 2 3", "2 3 4 5", 2},
        {1, 1, true, "V 1 1", "2", 1},
        {1, 0, false, "V 1 1, D 1 1", "2", 1},
    };
    for (const SCase& c : cases) {
        // The casts matter: Uint8 is a character type and would be printed as a control character,
        // not as a digit.
        SCOPED_TRACE(testing::Message() << int(c.state1) << int(c.state2));
        tree.RemoveAllItems();
        model.RemoveAll();
        Insert(0, 1);
        Insert(1, 2, c.expandable2);
        Insert(2, 3, false);
        Insert(1, 4);
        Insert(4, 5, false);
        // The states are set from the deepest node up, with node 1 last, so the nodes below it
        // already have their final states.
        for (Uint32 node : {4u, 2u, 1u}) {
            const Uint8 s = node == 1 ? c.state1 : node == 2 ? c.state2 : 2;
            tree.SetDisclosure(node, s);
            model.SetDisclosure(node, s);
        }
        Log();
        EXPECT_EQ(tree.RemoveItem(1, false), &items[1]);
        model.Remove(1, false);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(Rows(), c.rows);
        // A node that could not expand has to become expandable once it adopts children: state 0
        // turns into 1, which is the "D 1 1" in two of the logs.
        EXPECT_EQ(tree.GetDisclosure(1), c.newState);
        EXPECT_EQ(tree.GetChildCount(1), 2u);
    }
}

TEST_F(TreeTest, StableSortMovesDescendants)
{
    // keys 5, 3, 8, 6 at the top, each with two children in reverse order
    const int keys[] = {5, 3, 8, 6};
    // Key 5 gets the children 111 and 110, in that order. Sorting the top level must carry them
    // along without sorting them, so 111 stays ahead of 110.
    for (int i = 0; i < 4; i++) {
        const Uint32 node = Insert(0, keys[i]);
        Insert(node, 100 + keys[i] * 2 + 1, false);
        Insert(node, 100 + keys[i] * 2, false);
        tree.SetDisclosure(node, 2);
        model.SetDisclosure(node, 2);
    }
    // Node 2 is item 111, the first child of key 5. After the sort it is node 5, behind 3, 107,
    // 106 and 5.
    tree.SelectItem(tree.GetRowOfNode(1) ? 2 : 0, true);
    model.SelectItem(2, true);
    Log();
    tree.SortChildren(0, &ByKeyTyped, nullptr);
    model.Sort(0, [](void* a, void* b, void* u) { return ByKeyTyped(static_cast<TreeItem*>(a), static_cast<TreeItem*>(b), u); }, nullptr);
    // Sorting moves nodes without any V, I, R or S notification, even though the selected node
    // gets a new number.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Rows(), "3 107 106 5 111 110 6 113 112 8 117 116");
    EXPECT_EQ(tree.GetItem(tree.GetFirstSelectedNode())->key, 111) << "the selection travels with its node";
    // equal keys keep their order
    tree.SortChildren(0, [](TreeItem*, TreeItem*, void*) { return 0; }, nullptr);
    EXPECT_EQ(Rows(), "3 107 106 5 111 110 6 113 112 8 117 116");
    // The address just serves as a non-null user value, which makes ByKeyTyped descend.
    tree.SortChildren(0, &ByKeyTyped, &tree); // descending
    model.Sort(0, [](void* a, void* b, void* u) { return ByKeyTyped(static_cast<TreeItem*>(a), static_cast<TreeItem*>(b), u); }, &tree);
    EXPECT_EQ(Rows(), "8 117 116 6 113 112 5 111 110 3 107 106");
    Same();
}

// The first and last selected node are kept beside the flags: every change
// that moves, hides or removes a selected node must move them too.
TEST_F(TreeTest, TheSelectionEndsFollowEveryChange)
{
    using Op = void (*)(RecordingTree&, PlainTree&, TreeItem*);
    // The operations take tree, model and items as arguments because a lambda with captures cannot
    // become a function pointer. The expected ends are keys, not node numbers, since many of the
    // operations renumber the nodes. In "sort moves the last", for example, the top level becomes
    // 8, 5, 1: item 8 is now the first selected node and item 4, at the very end, the last.
    struct SCase {
        const char* name;
        std::vector<Uint32> selected;
        Op op;
        int first, last; // keys, 0 for none
    } cases[] = {
        {"insert before both", {3, 7}, [](RecordingTree& t, PlainTree& m, TreeItem* i) { t.InsertItem(1, &i[9], false); m.Insert(1, &i[9], false); }, 3, 7},
        {"remove the first", {3, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveItem(3, true); m.Remove(3, true); }, 7, 7},
        {"remove the subtree of the last", {3, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveItem(5, true); m.Remove(5, true); }, 3, 3},
        {"remove between them", {2, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveItem(3, true); m.Remove(3, true); }, 2, 7},
        {"promote a selected first child", {2, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveItem(1, false); m.Remove(1, false); }, 2, 7},
        {"remove the children of the first", {3, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveChildren(1); m.RemoveChildren(1); }, 7, 7},
        {"collapse over the first", {3, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SetDisclosure(1, 1); m.SetDisclosure(1, 1); }, 7, 7},
        {"collapse over the last", {1, 3, 6, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SetDisclosure(5, 1); m.SetDisclosure(5, 1); }, 1, 3},
        {"collapse over all", {3, 4}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SetDisclosure(1, 1); m.SetDisclosure(1, 1); }, 0, 0},
        {"collapse all", {2, 5, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { SKeyEvent k; k.keyCode = kItemKeyUp; k.modifiers = kModifierShift; t.KeyDown(k); m.CollapseAll(); }, 5, 5},
        {"sort moves the first", {2, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SortChildren(1, &ByKeyTyped, &t); m.Sort(1, [](void* a, void* b, void* u) { return ByKeyTyped(static_cast<TreeItem*>(a), static_cast<TreeItem*>(b), u); }, &t); }, 2, 7},
        {"sort moves the last", {4, 8}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SortChildren(0, &ByKeyTyped, &t); m.Sort(0, [](void* a, void* b, void* u) { return ByKeyTyped(static_cast<TreeItem*>(a), static_cast<TreeItem*>(b), u); }, &t); }, 8, 4},
        {"deselect the first of two far apart", {2, 8}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SelectItem(2, false); m.SelectItem(2, false); }, 8, 8},
        {"deselect the last", {2, 4, 8}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SelectItem(8, false); m.SelectItem(8, false); }, 2, 4},
        {"deselect a range over the last", {2, 6, 7}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.SelectRange(5, 8, false); m.SelectRange(5, 8, false); }, 2, 2},
        {"deselect all", {2, 6, 8}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.DeselectAll(); m.DeselectAll(); }, 0, 0},
        {"remove all", {2, 6}, [](RecordingTree& t, PlainTree& m, TreeItem*) { t.RemoveAllItems(); m.RemoveAll(); }, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        tree.RemoveAllItems();
        model.RemoveAll();
        // 1 (2 3 4) 5 (6 7) 8, both folders open; keys are the node numbers
        for (int key : {1, 2, 3, 4})
            Insert(key == 1 ? 0 : 1, key, key == 1);
        for (int key : {5, 6, 7})
            Insert(key == 5 ? 0 : 5, key, key == 5);
        Insert(0, 8, false);
        for (Uint32 node : {1u, 5u}) {
            tree.SetDisclosure(node, 2);
            model.SetDisclosure(node, 2);
        }
        // Both folders are open, so at this point node numbers, row numbers and keys are the same.
        for (Uint32 node : c.selected) {
            tree.SelectItem(node, true);
            model.SelectItem(node, true);
        }
        Log();
        c.op(tree, model, items);
        // Compares the logs of the operation as well, so they are cleared only after the checks.
        Same();
        const Uint32 first = tree.GetFirstSelectedNode(), last = tree.GetLastSelectedNode();
        EXPECT_EQ(first ? tree.GetItem(first)->key : 0, c.first);
        EXPECT_EQ(last ? tree.GetItem(last)->key : 0, c.last);
        tree.log.clear();
        model.log.clear();
    }
}

TEST_F(TreeTest, InvalidRowsAndNodesChangeNothing)
{
    Insert(0, 1);
    Insert(1, 2);
    Log();
    // The tree has two nodes and one row. Node numbers 0 and 3 do not exist, while node 2 exists
    // but is hidden; calls that need a row must refuse it, and calls that need just the node must
    // accept it.
    EXPECT_EQ(tree.GetItem(0), nullptr);
    EXPECT_EQ(tree.GetItem(3), nullptr);
    EXPECT_EQ(tree.GetItemLevel(3), 0u);
    EXPECT_EQ(tree.RemoveItem(3, true), nullptr);
    // A top-level node has no parent item, and the pointer for the parent's number may be null.
    // For node 2 the 77 must be overwritten with 1.
    EXPECT_EQ(tree.GetParentItem(1, nullptr), nullptr);
    Uint32 parent = 77;
    EXPECT_EQ(tree.GetParentItem(2, &parent), &items[1]);
    EXPECT_EQ(parent, 1u);
    EXPECT_FALSE(tree.SelectItem(2, true));
    EXPECT_FALSE(tree.SelectItem(0, true));
    EXPECT_FALSE(tree.RefreshNode(2));
    EXPECT_FALSE(tree.RevealNode(2, 0));
    EXPECT_EQ(tree.GetDisclosure(3), 0);
    // These take row numbers. There is one row, so 2 is past the end and 0 is before the start.
    tree.SetItemSelected(2, true);
    tree.SetItemSelected(0, true);
    EXPECT_FALSE(tree.IsItemSelected(2));
    // Starts with other values so that the check below proves the rectangle is cleared on failure,
    // not just left alone.
    SRect r{1, 2, 3, 4};
    EXPECT_FALSE(tree.GetNodeContentRect(2, r));
    EXPECT_EQ(r, kZeroRect);
    EXPECT_FALSE(tree.GetSelectedContentRect(r));
    EXPECT_EQ(tree.FindItem(nullptr, nullptr), nullptr);
    EXPECT_EQ(tree.RemoveItemByPtr(&items[9], true), 0u);
    EXPECT_EQ(tree.PointToNode({0, 100}), 0u);
    EXPECT_EQ(Log(), "");
}

TEST_F(TreeTest, RowsGeometryAndContent)
{
    Insert(0, 1);
    Insert(1, 2);
    Insert(2, 3, false);
    tree.SetDisclosure(1, 2);
    tree.SetDisclosure(2, 2);
    model.SetDisclosure(1, 2);
    model.SetDisclosure(2, 2);
    // Three rows of 19 pixels end at y = 57. A point above the first row counts as row 1, y = 56
    // is still row 3, and y = 57 is already below the last row and gives 0.
    EXPECT_EQ(tree.PointToItem({0, -40}), 1u);
    EXPECT_EQ(tree.PointToItem({0, 56}), 3u);
    EXPECT_EQ(tree.PointToItem({0, 57}), 0u);
    EXPECT_EQ(tree.GetFullHeight(), 57);
    SRect r;
    EXPECT_TRUE(tree.GetNodeContentRect(3, r));
    // Node 3 is two levels below the top: its content starts at 24 + 2 * 10 = 44 and runs to the
    // view's right edge. Its top is 2 * 19 = 38.
    EXPECT_EQ(r, (SRect{44, 38, 200, 57}));
    Uint32 node = 0;
    EXPECT_EQ(tree.FindItem(&items[3], &node), tree.GetNodeRecord(3));
    EXPECT_EQ(node, 3u);
    TreeItem* item = nullptr;
    // A null item and node 0 start the walk at the first node; each call moves both on, and false
    // ends it.
    node = 0;
    std::string walk;
    while (tree.GetNextItem(&item, &node, false))
        walk += std::to_string(item->key);
    EXPECT_EQ(walk, "123");
    // Without rows the full height is that of the view itself, 77, and no point hits a row.
    RecordingTree empty(&owner, {0, 0, 100, 77});
    EXPECT_EQ(empty.GetFullHeight(), 77);
    EXPECT_EQ(empty.PointToItem({0, 0}), 0u);
}

// Random operations against the plain model: nodes, rows and every
// notification agree after each step.
TEST_F(TreeTest, AgreesWithThePlainAlgorithms)
{
    tree.SetItemBehaviour(0x0061);
    // Each seed starts from an empty tree and always draws the same numbers, so the seed and step
    // in a failure message are enough to find the failing operation.
    for (unsigned seed = 1; seed <= 40; seed++) {
        std::mt19937 rng(seed);
        tree.RemoveAllItems();
        model.RemoveAll();
        Log();
        for (int step = 0; step < 400; step++) {
            const Uint32 count = model.Count();
            // Runs from 0 to count + 1, so both the top level and a number just past the last node
            // come up. With 5 nodes that is 0 to 6.
            const Uint32 p = rng() % (count + 2);
            const bool flag = rng() & 1;
            switch (rng() % 16) {
            case 0: case 1: case 2: case 3:
                Insert(p, int(rng() % 256), flag);
                break;
            case 4:
                EXPECT_EQ(tree.RemoveItem(p, flag), model.Remove(p, flag));
                break;
            case 5:
                EXPECT_EQ(tree.RemoveChildren(p), model.RemoveChildren(p));
                break;
            case 6:
                EXPECT_EQ(tree.ExpandItem(p), model.ExpandItem(p));
                break;
            case 7: {
                // Covers the three disclosure states, also on nodes that cannot expand or do not
                // exist.
                const Uint8 s = Uint8(rng() % 3);
                EXPECT_EQ(tree.SetDisclosure(p, s), model.SetDisclosure(p, s));
                break;
            }
            case 8:
                EXPECT_EQ(tree.ExpandParents(p), model.ExpandParents(p));
                break;
            case 9:
                // Many keys tie modulo 3, so the model's order also checks that the sort is
                // stable.
                tree.SortChildren(p, [](TreeItem* a, TreeItem* b, void* u) { return ByKeyMod3(a, b, u); }, nullptr);
                model.Sort(p, &ByKeyMod3, nullptr);
                break;
            case 10:
                EXPECT_EQ(tree.SelectItem(p, flag), model.SelectItem(p, flag));
                break;
            case 11: {
                static const Uint16 keys[] = {kItemKeyUp, kItemKeyDown, kItemKeyLeft, kItemKeyRight, kItemKeyHome, kItemKeyEnd};
                Key(keys[rng() % 6], (rng() % 4 == 0) ? kModifierShift : 0, rng() % 4 == 0);
                break;
            }
            case 12:
                // An empty tree has no row to click, and the remainder by a row count of 0 would
                // be undefined.
                if (tree.GetItemCount())
                    Click(1 + rng() % tree.GetItemCount(), Int32(rng() % 80));
                break;
            case 13: {
                // The ends may be 0, past the last row or in reverse order; tree and model must
                // treat such ranges alike.
                const Uint32 a = rng() % (tree.GetItemCount() + 2), b = rng() % (tree.GetItemCount() + 2);
                tree.SelectRange(a, b, flag);
                model.SelectRange(a, b, flag);
                break;
            }
            case 14:
                tree.DeselectAll();
                model.DeselectAll();
                break;
            case 15:
                // Clears about once in 128 steps, one in 16 times one in 8, so the trees have time
                // to grow.
                if (rng() % 8 == 0) {
                    tree.RemoveAllItems();
                    model.RemoveAll();
                }
                break;
            }
            // Checked after each step, logs included. The assertion stops at the first difference,
            // because the steps after it would start from trees that already disagree.
            const std::string d = tree.Differs(model);
            ASSERT_EQ(d, "") << "seed " << seed << " step " << step;
            tree.log.clear();
            model.log.clear();
        }
    }
}

// A failed allocation anywhere in an operation leaves the tree as it was.
TEST_F(TreeTest, AFailedAllocationChangesNothing)
{
    // The model has its own version of each operation, because it runs later, with allocation
    // working again, and only if the tree's version succeeded.
    struct SCase {
        const char* name;
        void (*op)(RecordingTree&, TreeItem*);
        void (*plain)(PlainTree&, TreeItem*);
    } cases[] = {
        {"insert", [](RecordingTree& t, TreeItem* i) { t.InsertItem(1, &i[200], true); },
         [](PlainTree& m, TreeItem* i) { m.Insert(1, &i[200], true); }},
        {"expand", [](RecordingTree& t, TreeItem*) { t.SetDisclosure(2, 2); },
         [](PlainTree& m, TreeItem*) { m.SetDisclosure(2, 2); }},
        {"expand all", [](RecordingTree& t, TreeItem*) { SKeyEvent k; k.keyCode = kItemKeyDown; k.modifiers = kModifierShift; t.KeyDown(k); },
         [](PlainTree& m, TreeItem*) { m.ExpandAll(); }},
        {"sort", [](RecordingTree& t, TreeItem*) { t.SortChildren(2, &ByKeyTyped, nullptr); },
         [](PlainTree& m, TreeItem*) { m.Sort(2, [](void* a, void* b, void* u) { return ByKeyTyped(static_cast<TreeItem*>(a), static_cast<TreeItem*>(b), u); }, nullptr); }},
    };
    for (const SCase& c : cases) {
        // Moves the failure one allocation further on each pass and rebuilds the tree each time,
        // until the operation finishes without an error. That way each of its allocations fails
        // once.
        for (long fail = 0;; fail++) {
            SCOPED_TRACE(testing::Message() << c.name << " failing allocation " << fail);
            tree.RemoveAllItems();
            model.RemoveAll();
            Insert(0, 1);
            tree.SetDisclosure(1, 2);
            model.SetDisclosure(1, 2);
            // Node 1 and its fourteen children make fifteen rows. Nodes 30 and 20 go under the
            // collapsed node 2 and add none, and item 40 is the sixteenth. The hidden pair is what
            // "expand" shows and what "sort" has to swap.
            for (int i = 0; i < 14; i++) // sixteen rows: the index is full
                Insert(1, 20 - i, i == 0);
            Insert(2, 30);
            Insert(2, 20);
            Insert(0, 40, false);
            Log();
            bool threw = false;
            // Switched on right before the operation and off right after it, so that the setup,
            // the model and the checks can allocate normally.
            failing_memory::FailAfter(fail);
            try {
                c.op(tree, items);
            } catch (const SError& e) {
                threw = true;
                EXPECT_EQ(e.errClass, 3);
                EXPECT_EQ(e.code, 101);
            }
            failing_memory::Off();
            // After a failure the model is left alone, so Same() compares the tree with its state
            // before the operation. The logs must match too: no notification may go out before the
            // last allocation that can fail.
            if (!threw)
                c.plain(model, items);
            Same();
            tree.log.clear();
            model.log.clear();
            if (!threw) {
                // The pass with fail = 0 must have thrown. If it did not, the operation allocated
                // nothing and the case would prove nothing.
                EXPECT_GT(fail, 0) << "the operation allocates";
                break;
            }
        }
    }
}

} // namespace

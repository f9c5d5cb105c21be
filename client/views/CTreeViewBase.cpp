/*
 * Keeps a tree as a flat, depth-first list of nodes numbered from 1 and shows the visible ones as
 * equally high rows. A node's first child is therefore node + 1, and its whole subtree is one run
 * of numbers. mRows lists the visible nodes in ascending order, so row r is mRows[r - 1]; it is
 * patched after small changes and otherwise marked stale and rebuilt from the records' visible
 * flags. Operations reserve row space first, then change records and counts, and finally report
 * inserted or removed rows. Drawing, mouse and keyboard code starts from rows, translates them to
 * nodes and calls the node hooks.
 */
#include "client/views/CTreeViewBase.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/UItemsScroll.h"

#include <algorithm>
#include <new>

CTreeViewBase::CTreeViewBase(CViewHandler* owner, const SRect& bounds, Int32 collapsedIconID, Int32 expandedIconID)
    : CSelectableItemsView(owner, bounds)
{
    mCollapsedIcon = UIcon::Load(collapsedIconID);
    mExpandedIcon = UIcon::Load(expandedIconID);
    SetItemsOptions(GetItemsOptions() | kItemsStateShowsSelection);
}

CTreeViewBase::~CTreeViewBase()
{
    UMemory::Dispose(mRows);
    // The end of the range is exclusive, hence the + 1. Only the records go; the items belong to
    // the callers.
    FreeRecords(1, mNodes.GetCount() + 1);
    UIcon::Release(mCollapsedIcon);
    UIcon::Release(mExpandedIcon);
}

// ---- the row index

void CTreeViewBase::ReserveRows(Uint32 extra)
{
    // The sum is 64 bits wide so that a large extra cannot wrap to a small number and pass the
    // test below.
    const Uint64 needed = Uint64(mRowCount) + extra;
    if (needed <= mRowCapacity)
        return;
    // needed is at least 1 here, since 0 would have returned above, so the subtraction cannot
    // wrap.
    const Uint32 capacity = CHierArray::RoundedCapacity(Uint32(needed) - 1);
    mRows = static_cast<Uint32*>(UMemory::Reallocate(mRows, capacity * Uint32(sizeof(Uint32))));
    // Written only after the reallocation has succeeded; if that throws, the pointer and capacity
    // still belong together.
    mRowCapacity = capacity;
}

// Returns memory after rows have gone, but tolerates up to 32 unused entries so that opening and
// closing small branches does not reallocate each time. With 100 rows, a capacity of 132 stays and
// 133 shrinks.
void CTreeViewBase::ShrinkRows()
{
    if (mRowCount == 0) {
        UMemory::Dispose(mRows);
        mRows = nullptr;
        mRowCapacity = 0;
        return;
    }
    if (mRowCapacity - mRowCount <= 32)
        return;
    const Uint32 capacity = CHierArray::RoundedCapacity(mRowCount);
    try {
        mRows = static_cast<Uint32*>(UMemory::Reallocate(mRows, capacity * Uint32(sizeof(Uint32))));
        mRowCapacity = capacity;
    } catch (const SError&) {
        // the larger block stays
    }
}

// Every operation that adds rows reserved room first, so this never allocates.
void CTreeViewBase::EnsureRows() const
{
    if (mRowsValid)
        return;
    Uint32 slot = 0;
    // The bound on slot also matters while a walk is running: ShowWalk sets a node's flag before
    // it raises mRowCount, so a rebuild from inside a notification can meet more visible nodes
    // than rows, and must not write past the reserved room.
    for (Uint32 node = 1; node <= mNodes.GetCount() && slot < mRowCount; node++)
        if (Record(node)->visible)
            mRows[slot++] = node;
    mRowsValid = true;
}

// Gives the zero-based slot of the first row whose node is not below the given one. For mRows {1,
// 2, 5, 7}, node 5 gives 2, node 3 also gives 2, and node 9 gives 4, the row count. It does not
// rebuild a stale index, so callers see to that first.
Uint32 CTreeViewBase::LowerRow(Uint32 node) const
{
    return Uint32(std::lower_bound(mRows, mRows + mRowCount, node) - mRows);
}

// Returns 0 for a node that has no row, whether hidden or nonexistent. With mRows {1, 2, 5, 7},
// node 5 is row 3 and node 3 gives 0.
Uint32 CTreeViewBase::GetRowOfNode(Uint32 node) const
{
    EnsureRows();
    const Uint32 slot = LowerRow(node);
    return slot < mRowCount && mRows[slot] == node ? slot + 1 : 0;
}

Uint32 CTreeViewBase::GetNodeOfRow(Uint32 row) const
{
    if (row == 0 || row > mRowCount)
        return 0;
    EnsureRows();
    return mRows[row - 1];
}

// Nodes [first, end) have left the node array: their rows go and the rows
// after them move down.
void CTreeViewBase::DropNodes(Uint32 first, Uint32 end)
{
    // Works in the old numbering, so the index must have been valid before the nodes went.
    // Dropping [2, 6) from {1, 2, 5, 7} gives lo 1, hi 3 and shift 4: the 7 moves to slot 1 as 3,
    // leaving {1, 3}. If the dropped nodes were all hidden, lo equals hi and later entries are
    // just renumbered.
    const Uint32 lo = LowerRow(first), hi = LowerRow(end);
    const Uint32 shift = end - first;
    for (Uint32 i = hi; i < mRowCount; i++)
        mRows[i - (hi - lo)] = mRows[i] - shift;
    mRowCount -= hi - lo;
}

// Has to run while the nodes are still in the array, because records are reached by number. It
// corrects the selection count but not the two ends, which SelectionRemoved repairs afterwards.
void CTreeViewBase::FreeRecords(Uint32 first, Uint32 end)
{
    for (Uint32 node = first; node < end; node++) {
        STreeNode* r = Record(node);
        if (r->selected)
            mSelectedCount--;
        mRecords.Free(r);
    }
}

// ---- the selection's count and ends

void CTreeViewBase::MarkSelected(Uint32 node, STreeNode* r, bool selected)
{
    // Callers must have checked that the flag really changes; marking a node twice would put
    // mSelectedCount out of step.
    r->selected = selected;
    if (selected) {
        if (mSelectedCount++ == 0) {
            mFirstSelected = mLastSelected = node;
        } else {
            mFirstSelected = std::min(mFirstSelected, node);
            mLastSelected = std::max(mLastSelected, node);
        }
        return;
    }
    // Only losing an end costs a search. With 3, 7 and 9 selected, deselecting 3 scans from 4 and
    // finds 7, deselecting 9 scans down from 8 and finds 7, and deselecting 7 scans nothing.
    if (--mSelectedCount == 0) {
        mFirstSelected = mLastSelected = 0;
    } else if (node == mFirstSelected) {
        // the walk ends at the next selected node, at the latest at the last one
        mFirstSelected = FirstSelectedIn(node + 1, mLastSelected);
    } else if (node == mLastSelected) {
        mLastSelected = LastSelectedIn(mFirstSelected, node - 1);
    }
}

Uint32 CTreeViewBase::FirstSelectedIn(Uint32 from, Uint32 to) const
{
    // Both limits are inclusive and are clamped to existing nodes; an empty range gives 0, which
    // stands for no selection.
    to = std::min(to, mNodes.GetCount());
    for (Uint32 n = std::max<Uint32>(from, 1); n <= to; n++)
        if (Record(n)->selected)
            return n;
    return 0;
}

Uint32 CTreeViewBase::LastSelectedIn(Uint32 from, Uint32 to) const
{
    // With from at least 1, the unsigned countdown ends at 0 and cannot wrap around.
    from = std::max<Uint32>(from, 1);
    for (Uint32 n = std::min(to, mNodes.GetCount()); n >= from && n != 0; n--)
        if (Record(n)->selected)
            return n;
    return 0;
}

// Only an end that left with the nodes is looked for again, and only as far
// as the next selected node.
void CTreeViewBase::SelectionRemoved(Uint32 first, Uint32 end)
{
    // Expects the nodes to be gone from the array and the count already lowered by FreeRecords,
    // while first, end and the stored ends are still old numbers.
    if (mSelectedCount == 0) {
        mFirstSelected = mLastSelected = 0;
        return;
    }
    // The last end is settled first because it limits the search for the first one. With ends 3
    // and 9 and [3, 6) removed, the last becomes 6, then the first is sought from 3 to 6.
    const Uint32 shift = end - first;
    if (mLastSelected >= end)
        mLastSelected -= shift;
    else if (mLastSelected >= first)
        mLastSelected = LastSelectedIn(1, first - 1);
    if (mFirstSelected >= end)
        mFirstSelected -= shift;
    else if (mFirstSelected >= first)
        mFirstSelected = FirstSelectedIn(first, mLastSelected);
}

// ---- notifications and drawing hooks

void CTreeViewBase::OnNodeVisibility(Uint32, void*, bool) {}
void CTreeViewBase::OnNodeSelection(Uint32, void*, bool) {}
void CTreeViewBase::OnNodeDisclosure(Uint32, void*, Uint8) {}
void CTreeViewBase::OnDrawNode(Uint32, Uint32, void*, STreeNode*, SGraphicsContext&, const SRect&, const SRect&,
                               Uint32)
{
}
// The mouse hooks receive a node number, not a row, and do nothing by default.
void CTreeViewBase::NodeMouseDown(Uint32, const SMouseEvent&) {}
void CTreeViewBase::NodeMouseUp(Uint32, const SMouseEvent&) {}
void CTreeViewBase::NodeMouseEnter(Uint32, const SMouseEvent&) {}
void CTreeViewBase::NodeMouseMove(Uint32, const SMouseEvent&) {}
void CTreeViewBase::NodeMouseLeave(Uint32, const SMouseEvent&) {}

void* CTreeViewBase::ItemOf(Uint32 node) const
{
    const STreeNode* r = Record(node);
    return r ? r->item : nullptr;
}

// ---- showing and hiding subtrees

Uint32 CTreeViewBase::CountToShow(Uint32 node) const
{
    // Counts the rows that opening this node would add, without changing anything. Hidden children
    // count one each, plus their own subtrees where they are expanded: three children, one of them
    // open with two leaves, give 5. Children already visible are skipped with everything below
    // them.
    Uint32 n = 0;
    Uint32 child = node;
    void* p = nullptr;
    if (mNodes.GetChildCount(node) == 0)
        return 0;
    child = node + 1;
    for (;;) {
        const STreeNode* r = Record(child);
        if (!r->visible) {
            n++;
            if (r->disclosure == 2)
                n += CountToShow(child);
        }
        if (!mNodes.GetNext(&p, &child, true))
            break;
    }
    return n;
}

// Makes the children visible, descending into those that were left expanded. It changes flags and
// mRowCount but not mRows, so the caller marks the index stale beforehand. The cursor moves on by
// one per row shown, which lets ExpandAll work out the number added.
void CTreeViewBase::ShowWalk(Uint32 node, Uint32& cursor)
{
    if (mNodes.GetChildCount(node) == 0)
        return;
    Uint32 child = node + 1;
    void* p = nullptr;
    for (;;) {
        STreeNode* r = Record(child);
        if (!r->visible) {
            r->visible = 1;
            OnNodeVisibility(child, r->item, true);
            mRowCount++;
            cursor++;
            if (r->disclosure == 2)
                ShowWalk(child, cursor);
        }
        if (!mNodes.GetNext(&p, &child, true))
            break;
    }
}

// Hides the visible descendants. The row argument stays the same throughout, since each removal
// pulls the next row up into its place: children at rows 4, 5 and 6 are all reported as row 4.
void CTreeViewBase::HideWalk(Uint32 node, Uint32 row)
{
    if (mNodes.GetChildCount(node) == 0)
        return;
    Uint32 child = node + 1;
    void* p = nullptr;
    for (;;) {
        STreeNode* r = Record(child);
        if (r->visible) {
            r->visible = 0;
            OnNodeVisibility(child, r->item, false);
            // A hidden node may not stay selected, as the selection's ends are translated to rows
            // elsewhere.
            if (r->selected) {
                MarkSelected(child, r, false);
                OnNodeSelection(child, r->item, false);
            }
            mRowCount--;
            ItemsRemoved(row, 1);
            // The child's disclosure is left at 2, so opening the parent again brings back the
            // same open branches.
            if (r->disclosure == 2)
                HideWalk(child, row);
        }
        if (!mNodes.GetNext(&p, &child, true))
            break;
    }
}

// row is the node's own row; toShow is CountToShow(node), which a caller
// that reserved its room before changing anything need not count again.
// The notifications run with the index marked stale; when nothing rebuilt
// it meanwhile, the shown rows are spliced in after the node's row.
void CTreeViewBase::ShowChildren(Uint32 node, Uint32 row, Uint32 toShow)
{
    ReserveRows(toShow);
    const bool wasValid = mRowsValid;
    const Uint32 before = mRowCount;
    mRowsValid = false;
    Uint32 cursor = row + 1;
    ShowWalk(node, cursor);
    const Uint32 added = mRowCount - before;
    // If the index is valid again, a notification forced a rebuild halfway through the walk. Its
    // contents may be incomplete, so it is marked stale instead of being patched.
    if (!wasValid || mRowsValid) {
        mRowsValid = false;
    } else {
        // Copied from the back because source and target overlap. Opening node 2 at row 2 of {1,
        // 2, 5} with children 3 and 4 moves the 5 to slot 4, and the loop fills slots 2 and 3.
        std::copy_backward(mRows + row, mRows + before, mRows + before + added);
        Uint32 slot = row;
        const Uint32 end = mNodes.GetRunEnd(node);
        for (Uint32 n = node + 1; n < end && slot < row + added; n++)
            if (Record(n)->visible)
                mRows[slot++] = n;
        mRowsValid = true;
    }
    // the shown rows are one block: told once, not per row
    if (added)
        ItemsInserted(row + 1, added);
}

void CTreeViewBase::HideChildren(Uint32 node, Uint32 row)
{
    const bool wasValid = mRowsValid;
    const Uint32 before = mRowCount;
    mRowsValid = false;
    HideWalk(node, row + 1);
    if (!wasValid || mRowsValid) {
        mRowsValid = false;
        return;
    }
    const Uint32 removed = before - mRowCount;
    // The hidden rows sit directly after the node's own row, so moving the tail down closes the
    // gap: {1, 2, 3, 4, 5} with row 2 and two rows removed becomes {1, 2, 5}.
    std::copy(mRows + row + removed, mRows + before, mRows + row);
    mRowsValid = true;
    ShrinkRows();
}

// Expects a visible node with a triangle, and its current row; the callers check for disclosure 1
// or 2 first.
void CTreeViewBase::Toggle(Uint32 node, Uint32 row)
{
    STreeNode* r = Record(node);
    if (r->disclosure == 1) {
        const Uint32 toShow = CountToShow(node);
        // Reserved before the state changes, so running out of memory leaves the node collapsed
        // and its rows intact.
        ReserveRows(toShow);
        r->disclosure = 2;
        ShowChildren(node, row, toShow);
    } else {
        r->disclosure = 1;
        HideChildren(node, row);
    }
    OnNodeDisclosure(node, r->item, r->disclosure);
    RefreshItem(row);
}

// ---- node operations

Uint32 CTreeViewBase::InsertNode(Uint32 parent, void* item, bool expandable)
{
    // A node at the top level always gets a row; a child gets one only if its parent is both
    // visible and expanded.
    bool visible = true;
    if (parent != 0) {
        const STreeNode* p = Record(parent);
        if (!p)
            return 0;
        visible = p->visible && p->disclosure == 2;
    }
    if (!item)
        return 0;
    // Done before the record exists, so a failure here has nothing to undo.
    if (visible)
        ReserveRows(1);
    auto* r = new (mRecords.Allocate()) STreeNode{};
    r->visible = visible;
    r->disclosure = expandable ? 1 : 0;
    r->item = item;
    Uint32 node = 0;
    try {
        node = mNodes.Insert(parent, r);
    } catch (...) {
        mRecords.Free(r);
        throw;
    }
    if (node == 0) {
        mRecords.Free(r);
        return 0;
    }
    // Node numbers from the new one upwards have risen by one. Inserting node 4 turns ends 2 and 6
    // into 2 and 7.
    if (mSelectedCount) {
        mFirstSelected += mFirstSelected >= node;
        mLastSelected += mLastSelected >= node;
    }
    EnsureRows();
    // Later rows are renumbered even when the new node is hidden. A visible node 3 inserted into
    // {1, 2, 5} first gives {1, 2, 6}, then {1, 2, 3, 6}, and is reported as row 3.
    const Uint32 slot = LowerRow(node);
    for (Uint32 i = slot; i < mRowCount; i++)
        mRows[i]++;
    if (visible) {
        std::copy_backward(mRows + slot, mRows + mRowCount, mRows + mRowCount + 1);
        mRows[slot] = node;
        mRowCount++;
        ItemsInserted(slot + 1, 1);
    }
    return node;
}

// Removes either the whole subtree or just the node, in which case the children stay and are
// rearranged under the first of them. The item is returned to the caller, and null means there was
// no such node.
void* CTreeViewBase::RemoveNode(Uint32 node, bool withChildren)
{
    STreeNode* r = Record(node);
    if (!r)
        return nullptr;
    // The index must be brought up to date before the array changes, because it is then patched
    // from old numbers to new ones.
    EnsureRows();
    void* item = r->item;
    const Uint32 row = GetRowOfNode(node);
    const Uint32 before = mRowCount;
    const Uint32 children = mNodes.GetChildCount(node);
    if (withChildren || children == 0) {
        const Uint32 end = mNodes.GetRunEnd(node);
        // The order matters: records are freed while their numbers still lead to them, and the
        // selection is repaired after the removal because its search reads the new array.
        FreeRecords(node, end);
        mNodes.Remove(node, true);
        SelectionRemoved(node, end);
        DropNodes(node, end);
        ShrinkRows();
        if (before > mRowCount)
            ItemsRemoved(row, before - mRowCount);
        return item;
    }

    // The first child takes the node's place and adopts its siblings.
    STreeNode* first = Record(node + 1);
    // Read before the removal, as it decides whether a row disappears or changes hands.
    const bool firstWasVisible = first->visible;
    FreeRecords(node, node + 1);
    mNodes.Remove(node, false);
    SelectionRemoved(node, node + 1);
    // Node and child both had rows, so one row goes. Otherwise the number of rows stays and only
    // the node numbers behind it fall by one.
    if (row && firstWasVisible) {
        DropNodes(node, node + 1);
    } else {
        // the node's row, if it had one, passes to the first child
        const Uint32 slot = LowerRow(node + 1);
        for (Uint32 i = slot; i < mRowCount; i++)
            mRows[i]--;
        if (row && !firstWasVisible)
            mRows[row - 1] = node;
    }
    ShrinkRows();
    if (before > mRowCount)
        ItemsRemoved(row, before - mRowCount);
    if (row && !firstWasVisible) {
        // mRowCount is not raised here, since the child takes over a row that is already counted.
        first->visible = 1;
        OnNodeVisibility(node, first->item, true);
        RefreshItem(row);
    }
    // With more than one child, the promoted one now has children of its own and needs a triangle.
    // It starts collapsed, and ResyncChildren then hides the siblings it adopted.
    if (children > 1 && first->disclosure == 0) {
        first->disclosure = 1;
        OnNodeDisclosure(node, first->item, 1);
        if (first->visible)
            RefreshNode(node);
    }
    ResyncChildren(node);
    return item;
}

// After a promotion: the node's children are visible exactly when it is
// visible and expanded.
void CTreeViewBase::ResyncChildren(Uint32 node)
{
    const STreeNode* r = Record(node);
    if (!r->visible)
        return;
    const Uint32 row = GetRowOfNode(node);
    if (r->disclosure == 2)
        ShowChildren(node, row, CountToShow(node));
    else
        HideChildren(node, row);
}

// The node keeps its disclosure state, so one that could be expanded still can be. Returns false
// if there was nothing to remove.
bool CTreeViewBase::RemoveChildren(Uint32 node)
{
    if (!Record(node) || mNodes.GetChildCount(node) == 0)
        return false;
    EnsureRows();
    const Uint32 row = GetRowOfNode(node);
    const Uint32 end = mNodes.GetRunEnd(node);
    const Uint32 before = mRowCount;
    FreeRecords(node + 1, end);
    mNodes.RemoveChildren(node);
    SelectionRemoved(node + 1, end);
    DropNodes(node + 1, end);
    ShrinkRows();
    // The rows lost begin right below the node. A hidden node has no visible descendants, so
    // nothing is reported for it.
    if (before > mRowCount)
        ItemsRemoved(row + 1, before - mRowCount);
    return true;
}

void CTreeViewBase::RemoveAllItems()
{
    if (mNodes.GetCount() == 0)
        return;
    const Uint32 shown = mRowCount;
    // Must precede Clear, which takes away the numbers by which the records are found. No
    // deselection or visibility hooks are called for these nodes.
    FreeRecords(1, mNodes.GetCount() + 1);
    mNodes.Clear();
    mRowCount = 0;
    mRowsValid = true;
    mSelectedCount = 0;
    mFirstSelected = mLastSelected = 0;
    ShrinkRows();
    if (shown)
        ItemsRemoved(1, shown);
}

void* CTreeViewBase::GetNodeItem(Uint32 node) const { return ItemOf(node); }

void* CTreeViewBase::GetParentNodeItem(Uint32 node, Uint32* parent) const
{
    Uint32 p = 0;
    if (!mNodes.GetParentItem(node, &p))
        return nullptr;
    if (parent)
        *parent = p;
    return ItemOf(p);
}

// The array stores records, so the caller's item is taken out of the record here.
bool CTreeViewBase::NextNode(void** item, Uint32* node, bool siblingsOnly) const
{
    void* p = nullptr;
    if (!node || !mNodes.GetNext(&p, node, siblingsOnly))
        return false;
    if (item)
        *item = static_cast<STreeNode*>(p)->item;
    return true;
}

bool CTreeViewBase::NextVisibleNode(void** item, Uint32* node) const
{
    if (!node)
        return false;
    // Walks on a copy, so the caller's position is unchanged when no visible node follows.
    Uint32 n = *node;
    void* p = nullptr;
    while (mNodes.GetNext(&p, &n, false)) {
        if (static_cast<STreeNode*>(p)->visible) {
            *node = n;
            if (item)
                *item = static_cast<STreeNode*>(p)->item;
            return true;
        }
    }
    return false;
}

// Compares addresses from node 1 upwards, so the cost grows with the tree and an item inserted
// twice is found at its lower number. Null is refused, as InsertNode never stores it.
STreeNode* CTreeViewBase::FindNode(const void* item, Uint32* node) const
{
    if (!item)
        return nullptr;
    for (Uint32 n = 1; n <= mNodes.GetCount(); n++) {
        STreeNode* r = Record(n);
        if (r->item == item) {
            if (node)
                *node = n;
            return r;
        }
    }
    return nullptr;
}

// Adds to or takes from the selection without touching other nodes. True also covers a node
// already in the wanted state; a hidden or unknown node gives false.
bool CTreeViewBase::SelectItem(Uint32 node, bool selected)
{
    STreeNode* r = Record(node);
    if (!r || !r->visible)
        return false;
    if (bool(r->selected) == selected)
        return true;
    MarkSelected(node, r, selected);
    RefreshNode(node);
    OnNodeSelection(node, r->item, selected);
    return true;
}

bool CTreeViewBase::IsNodeSelected(Uint32 node) const
{
    const STreeNode* r = Record(node);
    return r && r->selected;
}

Uint32 CTreeViewBase::GetFirstSelectedNode() const { return mFirstSelected; }
Uint32 CTreeViewBase::GetLastSelectedNode() const { return mLastSelected; }

// In node order, visiting only selected nodes; one that a notification
// selects before the current node stays selected.
void CTreeViewBase::DeselectAll()
{
    Uint32 n = mFirstSelected;
    while (n != 0 && mSelectedCount) {
        STreeNode* r = Record(n);
        if (r->visible && r->selected) {
            MarkSelected(n, r, false);
            RefreshNode(n);
            OnNodeSelection(n, r->item, false);
        }
        if (mSelectedCount == 0)
            break;
        // n only ever rises, so the loop ends. If clearing node 5 makes a notification select node
        // 1, the first end lies behind n, and the search goes on from 6 instead of returning to 1.
        n = mFirstSelected > n ? mFirstSelected : FirstSelectedIn(n + 1, mLastSelected);
    }
}

bool CTreeViewBase::RefreshNode(Uint32 node)
{
    const Uint32 row = GetRowOfNode(node);
    if (!row)
        return false;
    RefreshItem(row);
    return true;
}

bool CTreeViewBase::RevealNode(Uint32 node, Uint16 options)
{
    const Uint32 row = GetRowOfNode(node);
    if (!row)
        return false;
    RevealItem(row, options);
    return true;
}

// Unlike SetDisclosure, this returns false for a node that is already expanded.
bool CTreeViewBase::ExpandItem(Uint32 node)
{
    const STreeNode* r = Record(node);
    if (!r || !r->visible || r->disclosure != 1)
        return false;
    Toggle(node, GetRowOfNode(node));
    return true;
}

// Climbs from the nearest parent until the node has a row. Hidden ancestors merely have their
// state set to 2; the first visible one then opens, and ShowWalk descends through the whole
// prepared chain at once.
bool CTreeViewBase::ExpandParents(Uint32 node)
{
    if (!Record(node))
        return false;
    Uint32 treated = node;
    while (!Record(node)->visible) {
        const Uint32 parent = mNodes.GetParentIndex(treated);
        // Reaching the top without the node becoming visible ends the loop.
        if (parent == 0)
            return false;
        SetDisclosure(parent, 2);
        treated = parent;
    }
    return true;
}

bool CTreeViewBase::SetDisclosure(Uint32 node, Uint8 state)
{
    STreeNode* r = Record(node);
    if (!r)
        return false;
    if (r->disclosure == state)
        return true;
    const Uint8 old = r->disclosure;
    // A hidden node has no rows to change, so the state is only remembered for when it appears,
    // and no hook is called.
    if (!r->visible) {
        r->disclosure = state;
        return true;
    }
    const Uint32 row = GetRowOfNode(node);
    const Uint32 toShow = state == 2 ? CountToShow(node) : 0;
    ReserveRows(toShow);
    r->disclosure = state;
    // Rows change only when entering or leaving state 2. Switching between 0 and 1 affects just
    // the triangle.
    if (state == 2)
        ShowChildren(node, row, toShow);
    else if (old == 2)
        HideChildren(node, row);
    OnNodeDisclosure(node, r->item, state);
    RefreshItem(row);
    return true;
}

Uint8 CTreeViewBase::GetDisclosure(Uint32 node) const
{
    const STreeNode* r = Record(node);
    return r ? r->disclosure : 0;
}

// The array sorts records, while the caller's comparator expects items. The tree pointer is the
// only context passed through, so comparator and user data wait in members.
int CTreeViewBase::CompareRecords(void* a, void* b, void* tree)
{
    auto* self = static_cast<CTreeViewBase*>(tree);
    if (!self->mSortCompare || !a || !b)
        return 0;
    return self->mSortCompare(static_cast<STreeNode*>(a)->item, static_cast<STreeNode*>(b)->item, self->mSortUser);
}

void CTreeViewBase::SortNodes(Uint32 parent, CompareProc compare, void* user)
{
    EnsureRows();
    mSortCompare = compare;
    mSortUser = user;
    try {
        mNodes.SortChildren(parent, &CompareRecords, this);
    } catch (...) {
        mSortCompare = nullptr;
        mSortUser = nullptr;
        throw;
    }
    mSortCompare = nullptr;
    mSortUser = nullptr;
    // Only the rows of the sorted run change, and not in number.
    if (parent <= mNodes.GetCount()) {
        // Parent 0 stands for the whole tree, nodes 1 up to the count. Sorting moves nodes within
        // this run, so its visible ones refill the same slots and rows outside it stay correct.
        const Uint32 first = parent + 1;
        const Uint32 end = parent ? mNodes.GetRunEnd(parent) : mNodes.GetCount() + 1;
        Uint32 slot = LowerRow(first);
        for (Uint32 n = first; n < end; n++)
            if (Record(n)->visible)
                mRows[slot++] = n;
        // a selected end inside the run may have moved within it
        if (mFirstSelected >= first && mFirstSelected < end)
            mFirstSelected = FirstSelectedIn(first, end - 1);
        if (mLastSelected >= first && mLastSelected < end)
            mLastSelected = LastSelectedIn(first, end - 1);
    }
    Refresh(GetBounds());
}

// ---- the sweeps

void CTreeViewBase::ExpandAll()
{
    // The most that can be added is one row for every node without one, so a single reservation
    // serves all the walks below.
    ReserveRows(mNodes.GetCount() - mRowCount);
    mRowsValid = false;
    Uint32 row = 0;
    // Going forwards opens nested branches in one pass, because children shown by a walk have
    // higher numbers and are still to come.
    for (Uint32 n = 1; n <= mNodes.GetCount(); n++) {
        STreeNode* r = Record(n);
        if (!r->visible)
            continue;
        row++;
        if (r->disclosure != 1)
            continue;
        r->disclosure = 2;
        // Repeated in each round, as a notification may have rebuilt the index since the last
        // walk.
        mRowsValid = false;
        Uint32 cursor = row + 1;
        ShowWalk(n, cursor);
        // For a node at row 2 with three rows shown, the cursor goes from 3 to 6, which reports
        // three rows inserted at row 3.
        if (cursor > row + 1)
            ItemsInserted(row + 1, cursor - row - 1);
        OnNodeDisclosure(n, r->item, 2);
        RefreshItem(row);
    }
    mRowsValid = false;
    EnsureRows();
}

void CTreeViewBase::CollapseAll()
{
    mRowsValid = false;
    // Starts one past the last row and counts down as visible nodes are met.
    Uint32 row = mRowCount + 1;
    // Going backwards closes inner branches before outer ones. Rows are removed only below the
    // current node, so the numbers still to be counted stay right. Expanded nodes that are hidden
    // are passed over and keep their state.
    for (Uint32 n = mNodes.GetCount(); n >= 1; n--) {
        STreeNode* r = Record(n);
        if (!r->visible)
            continue;
        row--;
        if (r->disclosure != 2)
            continue;
        r->disclosure = 1;
        mRowsValid = false;
        HideWalk(n, row + 1);
        OnNodeDisclosure(n, r->item, 1);
        RefreshItem(row);
    }
    mRowsValid = false;
    EnsureRows();
    ShrinkRows();
}

// ---- rows

bool CTreeViewBase::IsValidItem(Uint32 row) { return row >= 1 && row <= mRowCount; }

// Starting from row 0 this gives row 1. The row is advanced even when the result is false.
bool CTreeViewBase::GetNextItem(Uint32& row)
{
    row++;
    return row <= mRowCount;
}

bool CTreeViewBase::GetPrevItem(Uint32& row)
{
    // Row 0 means start from the end, so stepping back yields the last row first; from row 1 it
    // returns false.
    if (row == 0) {
        row = mRowCount;
        return mRowCount != 0;
    }
    row--;
    return row >= 1;
}

Uint32 CTreeViewBase::GetItemCount() { return mRowCount; }

void CTreeViewBase::GetItemRect(Uint32 row, SRect& out)
{
    const SRect& b = GetBounds();
    out.left = b.left;
    out.right = b.right;
    // Computed in 64 bits so that a long list does not overflow midway. With top 0, a header of 20
    // and rows 20 high, row 3 starts at 60. The row need not exist, which RefreshFromRow relies on
    // after the last row has gone.
    out.top = Int32(Int64(b.top) + GetHeaderHeight() + (Int64(row) - 1) * mRowHeight);
    out.bottom = out.top + mRowHeight;
}

Uint32 CTreeViewBase::PointToItem(const SPoint& point)
{
    // Points above the first row, header included, are clamped to row 1, so callers that care
    // about the header test for it beforehand. With a header of 20 and rows of 20, y 65 gives 45 /
    // 20 = 2 and so row 3; below the last row the result is 0.
    const Int64 d = std::max<Int64>(0, Int64(point.y) - GetBounds().top - GetHeaderHeight());
    const Int64 row = 1 + d / mRowHeight;
    return row > mRowCount ? 0 : Uint32(row);
}

Int32 CTreeViewBase::GetFullHeight()
{
    // An empty tree reports its current height, so sizing to content does not collapse it.
    if (mRowCount == 0)
        return GetBounds().Height();
    return Int32(Int64(mRowCount) * mRowHeight + GetHeaderHeight());
}

Int32 CTreeViewBase::GetFullWidth() { return GetBounds().Width(); }

void CTreeViewBase::GetFullSize(Int32& width, Int32& height)
{
    width = GetFullWidth();
    height = GetFullHeight();
}

// All rows from here down have shifted, so the area to the bottom is redrawn, and the view is
// resized because its full height depends on mRowCount. The count must therefore be updated before
// this is called.
void CTreeViewBase::RefreshFromRow(Uint32 row)
{
    SRect r;
    GetItemRect(row, r);
    r.bottom = GetBounds().bottom;
    Refresh(r);
    SizeToContent();
}

void CTreeViewBase::ItemsInserted(Uint32 row, Uint32) { RefreshFromRow(row); }
void CTreeViewBase::ItemsRemoved(Uint32 row, Uint32) { RefreshFromRow(row); }

void CTreeViewBase::SetItemSelected(Uint32 row, bool selected)
{
    const Uint32 node = GetNodeOfRow(row);
    if (!node)
        return;
    STreeNode* r = Record(node);
    if (bool(r->selected) == selected)
        return;
    MarkSelected(node, r, selected);
    RefreshItem(row);
    OnNodeSelection(node, r->item, selected);
}

bool CTreeViewBase::IsItemSelected(Uint32 row) const
{
    const Uint32 node = GetNodeOfRow(row);
    return node && Record(node)->selected;
}

// Rows and nodes run in the same order, so the selection's end nodes are also its end rows.
Uint32 CTreeViewBase::GetFirstSelected() { return GetRowOfNode(GetFirstSelectedNode()); }
Uint32 CTreeViewBase::GetLastSelected() { return GetRowOfNode(GetLastSelectedNode()); }

void CTreeViewBase::SelectRange(Uint32 from, Uint32 to, bool selected)
{
    if (from > to)
        std::swap(from, to);
    if (mRowCount == 0)
        return;
    from = std::max<Uint32>(from, 1);
    // A range wholly past the end selects nothing: 8 to 12 with five rows becomes 8 to 5, and the
    // loop does not run.
    to = std::min(to, mRowCount);
    EnsureRows();
    // Gathers the area of the rows that really changed, for one refresh at the end.
    SRect changed, rect;
    for (Uint32 row = from; row <= to; row++) {
        const Uint32 node = mRows[row - 1];
        STreeNode* r = Record(node);
        if (bool(r->selected) == selected)
            continue;
        MarkSelected(node, r, selected);
        OnNodeSelection(node, r->item, selected);
        GetItemRect(row, rect);
        URect::Union(changed, rect);
    }
    if (!changed.IsEmpty())
        Refresh(changed);
}

// Covers everything from the first selected row to the last, including unselected rows in between.
void CTreeViewBase::GetSelectionRect(SRect& out)
{
    const Uint32 first = GetFirstSelected();
    if (!first) {
        out = kZeroRect;
        return;
    }
    SRect last;
    GetItemRect(first, out);
    GetItemRect(GetLastSelected(), last);
    out.bottom = last.bottom;
}

bool CTreeViewBase::GetNodeContentRect(Uint32 node, SRect& out)
{
    const Uint32 row = GetRowOfNode(node);
    if (!row) {
        out = kZeroRect;
        return false;
    }
    GetItemRect(row, out);
    // The same 24 pixels for the triangle plus indentation that DrawItem uses; the two must agree.
    // Level 3 with an indent of 16 starts at 24 + 32 = 56.
    out.left += 24 + Int32(GetItemLevel(node) - 1) * mIndent;
    if (out.right < out.left)
        out.right = out.left;
    return true;
}

bool CTreeViewBase::GetSelectedContentRect(SRect& out)
{
    const Uint32 node = GetFirstSelectedNode();
    if (!node) {
        out = kZeroRect;
        return false;
    }
    return GetNodeContentRect(node, out);
}

Uint32 CTreeViewBase::PointToNode(const SPoint& point) { return GetNodeOfRow(PointToItem(point)); }

// ---- drawing

void CTreeViewBase::Draw(SGraphicsContext& context, const SRect& update, Uint32)
{
    const Uint32 h = GetHeaderHeight();
    if (h != 0)
        DrawItem(0, context, kZeroRect, kZeroRect, 0);
    if (mRowCount == 0)
        return;
    EnsureRows();
    const SRect& b = GetBounds();
    const Int64 top = Int64(b.top) + h;
    Int64 first = 1;
    // Skips rows above the area to redraw. With row 1 at 20 and rows 20 high, an update from 65 to
    // 105 draws rows 3 to 5.
    if (update.top > top) {
        first = 1 + (update.top - top) / mRowHeight;
        if (first > mRowCount)
            return;
    }
    const Int64 last = std::min<Int64>(1 + (std::min(update.bottom, b.bottom) - top) / mRowHeight, mRowCount);
    SRect r;
    for (Int64 row = first; row <= last; row++) {
        GetItemRect(Uint32(row), r);
        DrawItem(Uint32(row), context, r, update, 0);
    }
}

void CTreeViewBase::DrawItem(Uint32 row, SGraphicsContext& context, const SRect& rowRect, const SRect& update,
                             Uint32 mode)
{
    // Row 0 is the header and has no node, so the hook must cope with a null item and record.
    if (row == 0) {
        if (GetHeaderHeight() != 0)
            OnDrawNode(0, 0, nullptr, nullptr, context, rowRect, update, mode);
        return;
    }
    const Uint32 node = GetNodeOfRow(row);
    if (!node)
        return;
    STreeNode* r = Record(node);
    SGraphicsContext* ctx = &context;
    const bool active = GetState() == kViewActive && IsEnabled();
    UGraphics::ResetPen(ctx);
    UGraphics::SetPenSize(ctx, 1);
    if (r->selected) {
        SColor hilite;
        UGraphics::GetHiliteColors(&hilite, nullptr);
        UGraphics::SetColor(ctx, hilite);
        const SRect sel{rowRect.left + 1, rowRect.top + 1, rowRect.right - 1, rowRect.bottom};
        // The selection is filled in an active, enabled view and only outlined otherwise.
        if (active)
            UGraphics::FillRect(ctx, sel);
        else
            UGraphics::FrameRect(ctx, sel);
    }
    SColor line;
    UGraphics::GetSystemColor(3, line);
    UGraphics::SetColor(ctx, line);
    // Reaching one pixel further down puts the lower line on the next row's upper line, so
    // neighbours share one line.
    UGraphics::FrameRect(ctx, {rowRect.left, rowRect.top, rowRect.right, rowRect.bottom + 1});
    const Uint32 level = GetItemLevel(node);
    const Int32 indent = Int32(level - 1) * mIndent;
    if (r->disclosure == 1 || r->disclosure == 2) {
        const Int32 left = rowRect.left + 4 + indent;
        const Int32 top = rowRect.top + 2;
        UGraphics::DrawIcon(r->disclosure == 1 ? mCollapsedIcon : mExpandedIcon, ctx, {left, top, left + 16, top + 16},
                            kAlignCenterH | kAlignCenterV, active && r->selected ? 0x4000 : 0);
    }
    SRect content = rowRect;
    // Space for the triangle is kept even when there is none, so items of one level line up.
    content.left = rowRect.left + 24 + indent;
    OnDrawNode(node, level, r->item, r, context, content, update, mode);
}

// ---- mouse and keys

Int32 CTreeViewBase::HeaderScroll()
{
    Int32 h = 0, v = 0;
    UItemsScroll::OfOwner(GetHandler(), h, v);
    return v;
}

void CTreeViewBase::MouseDown(const SMouseEvent& event)
{
    const Uint32 header = GetHeaderHeight();
    // The header stays at the top of the scrolled area and covers the rows beneath it. With a
    // scroll of 200 and a header of 20, a press at y 210 belongs to the header, although row 10
    // lies there. Hence this test comes before the row lookup.
    if (header != 0 && Int64(event.y) <= Int64(GetBounds().top) + HeaderScroll() + header) {
        CItemsView::MouseDown(event);
        return;
    }
    const Uint32 row = PointToItem({event.x, event.y});
    if (!row) {
        CItemsView::MouseDown(event);
        return;
    }
    const Uint32 node = GetNodeOfRow(row);
    const STreeNode* r = Record(node);
    // The clickable zone is the whole 24-pixel strip before the content, not just the icon: level
    // 3 with an indent of 16 covers 32 to 56.
    const Int64 x0 = Int64(GetBounds().left) + Int64(GetItemLevel(node) - 1) * mIndent;
    if (r->visible && (r->disclosure == 1 || r->disclosure == 2) && event.x >= x0 && event.x <= x0 + 24) {
        // Returning here keeps a press on the triangle from also changing the selection.
        Toggle(node, row);
        return;
    }
    CItemsView::MouseDown(event);
}

bool CTreeViewBase::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode == kItemKeyLeft || event.keyCode == kItemKeyRight) {
        const Uint32 node = GetFirstSelectedNode();
        // This is the state the node must be in now: left acts on an expanded node, right on a
        // collapsed one. In any other state the key goes on to the base class. With several nodes
        // selected, only the first is toggled.
        const Uint8 wanted = event.keyCode == kItemKeyLeft ? 2 : 1;
        if (node && Record(node)->disclosure == wanted) {
            Toggle(node, GetRowOfNode(node));
            return true;
        }
    } else if (event.modifiers & kModifierShift) {
        if (event.keyCode == kItemKeyUp) {
            CollapseAll();
            return true;
        }
        if (event.keyCode == kItemKeyDown) {
            ExpandAll();
            return true;
        }
    }
    return CSelectableItemsView::KeyDown(event);
}

void CTreeViewBase::ItemMouseDown(Uint32 row, const SMouseEvent& event)
{
    CSelectableItemsView::ItemMouseDown(row, event);
    // The node is looked up after the selection handling, so the hook gets whatever the row holds
    // by then, or 0 if the row is gone. The other item handlers keep this order too.
    NodeMouseDown(GetNodeOfRow(row), event);
}

void CTreeViewBase::ItemMouseUp(Uint32 row, const SMouseEvent& event)
{
    CSelectableItemsView::ItemMouseUp(row, event);
    NodeMouseUp(GetNodeOfRow(row), event);
}

void CTreeViewBase::ItemMouseEnter(Uint32 row, const SMouseEvent& event)
{
    CSelectableItemsView::ItemMouseEnter(row, event);
    NodeMouseEnter(GetNodeOfRow(row), event);
}

void CTreeViewBase::ItemMouseMove(Uint32 row, const SMouseEvent& event)
{
    CSelectableItemsView::ItemMouseMove(row, event);
    NodeMouseMove(GetNodeOfRow(row), event);
}

void CTreeViewBase::ItemMouseLeave(Uint32 row, const SMouseEvent& event)
{
    CSelectableItemsView::ItemMouseLeave(row, event);
    NodeMouseLeave(GetNodeOfRow(row), event);
}

// What every tree view shares whatever its item type: the nodes in a
// depth-first node array, the row index of the visible nodes in display
// order, disclosure, selection, drawing and the mouse and keys. Nodes are
// positions in the node array (hidden ones included), rows positions among
// the visible nodes; both count from 1 and 0 means none. CTreeView<T> gives
// it the item type.
//
// The selection is the nodes' flags; the count and the first and last
// selected node are kept beside them, exact after every change and at every
// notification, so reading them never walks the tree.
//
// The row index is kept in place: a change moves the rows after the place
// it touched instead of walking the whole node array again. The sweeps over
// the whole tree (expand all, collapse all) rebuild it once at their end.
//
// The nodes' records come from a pool of the tree's own, so a fill of
// thousands of nodes makes a few allocations.
#pragma once

#include "client/views/CHierArray.h"
#include "client/views/STreeNode.h"
#include "client/views/TRecordPool.h"
#include "framework/ui/UIcon.h"
#include "framework/views/CSelectableItemsView.h"

class CTreeViewBase : public CSelectableItemsView {
public:
    typedef int (*CompareProc)(void* a, void* b, void* user);

    CTreeViewBase(CViewHandler* owner, const SRect& bounds, Int32 collapsedIconID, Int32 expandedIconID);
    ~CTreeViewBase() override;

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    bool KeyDown(const SKeyEvent& event) override;
    void GetFullSize(Int32& width, Int32& height) override;
    Int32 GetFullHeight() override;
    Int32 GetFullWidth() override;

    bool IsValidItem(Uint32 row) override;
    bool GetNextItem(Uint32& row) override;
    bool GetPrevItem(Uint32& row) override;
    Uint32 GetItemCount() override;
    void GetItemRect(Uint32 row, SRect& out) override;
    Uint32 PointToItem(const SPoint& point) override;
    void DrawItem(Uint32 row, SGraphicsContext& context, const SRect& rowRect, const SRect& update,
                  Uint32 mode) override;
    void ItemMouseDown(Uint32 row, const SMouseEvent& event) override;
    void ItemMouseUp(Uint32 row, const SMouseEvent& event) override;
    void ItemMouseEnter(Uint32 row, const SMouseEvent& event) override;
    void ItemMouseMove(Uint32 row, const SMouseEvent& event) override;
    void ItemMouseLeave(Uint32 row, const SMouseEvent& event) override;
    void ItemsInserted(Uint32 row, Uint32 count) override;
    void ItemsRemoved(Uint32 row, Uint32 count) override;

    void SetItemSelected(Uint32 row, bool selected) override;
    bool IsItemSelected(Uint32 row) const override;
    Uint32 GetFirstSelected() override;
    Uint32 GetLastSelected() override;
    void SelectRange(Uint32 from, Uint32 to, bool selected) override;
    void GetSelectionRect(SRect& out) override;

    virtual bool GetNodeContentRect(Uint32 node, SRect& out);
    virtual bool GetSelectedContentRect(SRect& out);
    virtual Uint32 PointToNode(const SPoint& point);
    virtual void NodeMouseDown(Uint32 node, const SMouseEvent& event);
    virtual void NodeMouseUp(Uint32 node, const SMouseEvent& event);
    virtual void NodeMouseEnter(Uint32 node, const SMouseEvent& event);
    virtual void NodeMouseMove(Uint32 node, const SMouseEvent& event);
    virtual void NodeMouseLeave(Uint32 node, const SMouseEvent& event);

    // Node operations; invalid nodes give 0, nil or false and change nothing.
    Uint32 InsertNode(Uint32 parent, void* item, bool expandable);
    void* RemoveNode(Uint32 node, bool withChildren);
    bool RemoveChildren(Uint32 node);
    void RemoveAllItems();
    // Room for extra more nodes at once, before a fill of known size.
    void ReserveNodes(Uint32 extra) { mNodes.Reserve(extra); }
    void* GetNodeItem(Uint32 node) const;
    Uint32 GetItemLevel(Uint32 node) const { return mNodes.GetLevel(node); }
    void* GetParentNodeItem(Uint32 node, Uint32* parent) const;
    Uint32 GetParentIndex(Uint32 node) const { return mNodes.GetParentIndex(node); }
    Uint32 GetNodeCount() const { return mNodes.GetCount(); }
    Uint32 GetTopCount() const { return mNodes.GetTopCount(); }
    Uint32 GetChildCount(Uint32 node) const { return mNodes.GetChildCount(node); }
    bool NextNode(void** item, Uint32* node, bool siblingsOnly) const;
    bool NextVisibleNode(void** item, Uint32* node) const;
    STreeNode* FindNode(const void* item, Uint32* node) const;
    const STreeNode* GetNodeRecord(Uint32 node) const { return Record(node); }
    bool SelectItem(Uint32 node, bool selected);
    bool IsNodeSelected(Uint32 node) const;
    Uint32 GetFirstSelectedNode() const;
    Uint32 GetLastSelectedNode() const;
    // Replaces the item views' own: every visible selected node, in node order.
    void DeselectAll();
    bool RefreshNode(Uint32 node);
    bool RevealNode(Uint32 node, Uint16 options);
    bool ExpandItem(Uint32 node);
    bool ExpandParents(Uint32 node);
    bool SetDisclosure(Uint32 node, Uint8 state);
    Uint8 GetDisclosure(Uint32 node) const;
    // compare(a, b, user) > 0 puts a after b; stable, one level.
    void SortNodes(Uint32 parent, CompareProc compare, void* user);

    // The row of a node (0 when hidden) and the node of a row (0 for none).
    Uint32 GetRowOfNode(Uint32 node) const;
    Uint32 GetNodeOfRow(Uint32 row) const;

    Uint16 GetRowHeight() const { return mRowHeight; }
    Uint16 GetIndent() const { return mIndent; }
    void SetIndent(Uint16 indent) { mIndent = indent; }
    Uint32 GetRowCapacity() const { return mRowCapacity; }

protected:
    // The item type's notifications and drawing.
    virtual void OnNodeVisibility(Uint32 node, void* item, bool visible);
    virtual void OnNodeSelection(Uint32 node, void* item, bool selected);
    virtual void OnNodeDisclosure(Uint32 node, void* item, Uint8 state);
    virtual void OnDrawNode(Uint32 node, Uint32 level, void* item, STreeNode* record, SGraphicsContext& context,
                            const SRect& content, const SRect& update, Uint32 mode);

    void CollapseAll();
    void ExpandAll();

private:
    STreeNode* Record(Uint32 node) const { return static_cast<STreeNode*>(mNodes.GetItem(node)); }
    void* ItemOf(Uint32 node) const;
    bool HasRows() const { return mRowCount != 0; }
    void ReserveRows(Uint32 extra);
    void ShrinkRows();
    // A stale index is rebuilt on first use; the index is a cache of the flags.
    void EnsureRows() const;
    // Rows [lo, hi) as 0-based slots of the index: the visible nodes in [first, end).
    Uint32 LowerRow(Uint32 node) const;
    void DropNodes(Uint32 first, Uint32 end);
    // Sets a node's flag and keeps the count and the cached ends with it.
    void MarkSelected(Uint32 node, STreeNode* r, bool selected);
    // The first (last) selected node in [from, to], 0 for none.
    Uint32 FirstSelectedIn(Uint32 from, Uint32 to) const;
    Uint32 LastSelectedIn(Uint32 from, Uint32 to) const;
    // Nodes [first, end) have left the node array, their flags uncounted.
    void SelectionRemoved(Uint32 first, Uint32 end);
    void FreeRecords(Uint32 first, Uint32 end);
    // Shows or hides the node's subtree with its notifications; the index is
    // spliced at the node's row afterwards.
    void ShowChildren(Uint32 node, Uint32 row, Uint32 toShow);
    void HideChildren(Uint32 node, Uint32 row);
    void ShowWalk(Uint32 node, Uint32& cursor);
    void HideWalk(Uint32 node, Uint32 row);
    void Toggle(Uint32 node, Uint32 row);
    Uint32 CountToShow(Uint32 node) const;
    void ResyncChildren(Uint32 node);
    Int32 HeaderScroll();
    void RefreshFromRow(Uint32 row);
    static int CompareRecords(void* a, void* b, void* tree);

    TRecordPool<STreeNode> mRecords; // before mNodes, so it outlives every record
    CHierArray mNodes;
    Uint32 mRowCount = 0;
    Uint32 mRowCapacity = 0;
    mutable Uint32* mRows = nullptr;
    mutable bool mRowsValid = true;
    Uint32 mSelectedCount = 0;
    Uint32 mFirstSelected = 0;
    Uint32 mLastSelected = 0;
    Uint16 mRowHeight = 19;
    Uint16 mIndent = 10;
    SIconRef mCollapsedIcon = nullptr;
    SIconRef mExpandedIcon = nullptr;
    CompareProc mSortCompare = nullptr;
    void* mSortUser = nullptr;
};

// The icons every tree draws for its triangles.
enum : Int32 {
    kTreeCollapsedIcon = 240,
    kTreeExpandedIcon = 241,
};

// The tree of the client's files, servers, news and accounts: the shared
// tree of CTreeViewBase with its items typed as T. The tree never owns the
// items; callers keep them alive while they are in it.
#pragma once

#include "client/views/CTreeViewBase.h"

// A typed shell over the untyped base. Items go in as T* and are cast back from void* to the same
// T*, so the static casts here are exact. Subclasses override the typed hooks; the untyped ones
// are final and merely forward.
template <typename T>
class CTreeView : public CTreeViewBase {
public:
    typedef int (*CompareProc)(T* a, T* b, void* user);

    CTreeView(CViewHandler* owner, const SRect& bounds, Int32 collapsedIconID = kTreeCollapsedIcon,
              Int32 expandedIconID = kTreeExpandedIcon)
        : CTreeViewBase(owner, bounds, collapsedIconID, expandedIconID)
    {
    }

    using CTreeViewBase::GetNextItem;

    // Returns the new node's number, or 0 when the parent does not exist or item is null. Numbers
    // of later nodes go up by one, so held node numbers must be refreshed.
    Uint32 InsertItem(Uint32 parent, T* item, bool expandable) { return InsertNode(parent, item, expandable); }
    // Hands the item back, because the tree frees just its own record.
    T* RemoveItem(Uint32 node, bool withChildren) { return static_cast<T*>(RemoveNode(node, withChildren)); }
    T* GetItem(Uint32 node) const { return static_cast<T*>(GetNodeItem(node)); }
    T* GetParentItem(Uint32 node, Uint32* parent) const { return static_cast<T*>(GetParentNodeItem(node, parent)); }
    // The using declaration above keeps the base's row-stepping overload callable beside this one.
    // On false, *item is left untouched.
    bool GetNextItem(T** item, Uint32* node, bool siblingsOnly) const
    {
        void* p = nullptr;
        if (!NextNode(&p, node, siblingsOnly))
            return false;
        if (item)
            *item = static_cast<T*>(p);
        return true;
    }
    bool GetNextVisibleItem(T** item, Uint32* node) const
    {
        void* p = nullptr;
        if (!NextVisibleNode(&p, node))
            return false;
        if (item)
            *item = static_cast<T*>(p);
        return true;
    }
    STreeNode* FindItem(const T* item, Uint32* node) const { return FindNode(item, node); }
    // Returns the number the item had, or 0 if it was not found. After the call that number may
    // belong to another node: removing leaf 3 turns node 4 into node 3.
    Uint32 RemoveItemByPtr(const T* item, bool withChildren)
    {
        Uint32 node = 0;
        if (!FindNode(item, &node))
            return 0;
        RemoveNode(node, withChildren);
        return node;
    }
    Uint32 GetFirstSelectedItem(T** item) const
    {
        const Uint32 node = GetFirstSelectedNode();
        if (item)
            *item = GetItem(node);
        return node;
    }
    void SortChildren(Uint32 parent, CompareProc compare, void* user)
    {
        // This lives on the stack, which is enough because the base drops its pointer to it before
        // SortNodes returns or throws.
        SSort sort{compare, user};
        // A null compare is passed on as null, and the base then treats all items as equal.
        SortNodes(parent, compare ? &CompareTyped : nullptr, &sort);
    }

    // When a subtree is hidden, this hook runs before NodeSelectionChanged for the same node, and
    // the row index is not settled yet.
    virtual void NodeVisibilityChanged(Uint32, T*, bool) {}
    virtual void NodeSelectionChanged(Uint32, T*, bool) {}
    // The state is 0 for no triangle, 1 for collapsed and 2 for expanded.
    virtual void NodeDisclosureChanged(Uint32, T*, Uint8) {}
    virtual void DrawNode(Uint32, Uint32, T*, STreeNode*, SGraphicsContext&, const SRect&, const SRect&, Uint32) {}

protected:
    // Carries the typed comparator and its user pointer through the base's single void*.
    struct SSort {
        CompareProc compare;
        void* user;
    };
    static int CompareTyped(void* a, void* b, void* sort)
    {
        const SSort* s = static_cast<const SSort*>(sort);
        return s->compare(static_cast<T*>(a), static_cast<T*>(b), s->user);
    }

    void OnNodeVisibility(Uint32 node, void* item, bool visible) final
    {
        NodeVisibilityChanged(node, static_cast<T*>(item), visible);
    }
    void OnNodeSelection(Uint32 node, void* item, bool selected) final
    {
        NodeSelectionChanged(node, static_cast<T*>(item), selected);
    }
    void OnNodeDisclosure(Uint32 node, void* item, Uint8 state) final
    {
        NodeDisclosureChanged(node, static_cast<T*>(item), state);
    }
    void OnDrawNode(Uint32 node, Uint32 level, void* item, STreeNode* record, SGraphicsContext& context,
                    const SRect& content, const SRect& update, Uint32 mode) final
    {
        DrawNode(node, level, static_cast<T*>(item), record, context, content, update, mode);
    }
};

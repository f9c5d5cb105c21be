// A tree of small items that writes its notifications and row reports in
// the log format of PlainTree, for the tree tests and fuzz target.
#pragma once

#include "client/views/CTreeView.h"
#include "tests/support/PlainTree.h"

struct TreeItem {
    int key = 0;
};

struct RecordingTree : CTreeView<TreeItem> {
    std::vector<std::string> log;
    // The first time the tree's first or last selected node differed from a
    // walk of the flags, seen at a notification or by Differs.
    std::string selectionFault;

    RecordingTree(CViewHandler* owner, const SRect& bounds) : CTreeView<TreeItem>(owner, bounds) {}

    void NodeVisibilityChanged(Uint32 node, TreeItem*, bool visible) override { Log('V', node, visible); }
    void NodeSelectionChanged(Uint32 node, TreeItem*, bool selected) override { Log('S', node, selected); }
    void NodeDisclosureChanged(Uint32 node, TreeItem*, Uint8 state) override { Log('D', node, state); }
    void ItemsInserted(Uint32 row, Uint32 count) override
    {
        Log('I', row, count);
        CTreeView<TreeItem>::ItemsInserted(row, count);
    }
    void ItemsRemoved(Uint32 row, Uint32 count) override
    {
        Log('R', row, count);
        CTreeView<TreeItem>::ItemsRemoved(row, count);
    }
    void Log(char what, Uint32 a, Uint32 b)
    {
        log.push_back(TreeEvent(what, a, b));
        CheckSelectionEnds(log.back());
    }
    void CheckSelectionEnds(const std::string& when)
    {
        Uint32 first = 0, last = 0;
        for (Uint32 p = 1; p <= GetNodeCount(); p++)
            if (GetNodeRecord(p)->selected) {
                first = first ? first : p;
                last = p;
            }
        if (selectionFault.empty() && (GetFirstSelectedNode() != first || GetLastSelectedNode() != last))
            selectionFault = "selection ends " + std::to_string(GetFirstSelectedNode()) + ".." +
                             std::to_string(GetLastSelectedNode()) + ", flags " + std::to_string(first) + ".." +
                             std::to_string(last) + " at [" + when + "]";
    }

    // Empty when the tree and the plain model agree on every node, row and
    // log line; otherwise what differs first.
    std::string Differs(PlainTree& m)
    {
        CheckSelectionEnds("end");
        if (!selectionFault.empty())
            return selectionFault;
        if (log != m.log) {
            std::string s = "log:";
            for (const auto& l : log)
                s += " [" + l + "]";
            s += "\nplain:";
            for (const auto& l : m.log)
                s += " [" + l + "]";
            return s;
        }
        if (GetNodeCount() != m.Count())
            return "node count";
        if (GetItemCount() != m.rows.size())
            return "row count";
        for (Uint32 r = 1; r <= m.rows.size(); r++)
            if (GetNodeOfRow(r) != m.rows[r - 1])
                return "row " + std::to_string(r);
        for (Uint32 p = 1; p <= m.Count(); p++) {
            const STreeNode* rec = GetNodeRecord(p);
            const PlainTree::Node& x = m.At(p);
            if (rec->item != x.item || GetItemLevel(p) != x.level || bool(rec->visible) != x.visible ||
                bool(rec->selected) != x.selected || rec->disclosure != x.disclosure || GetRowOfNode(p) != m.Row(p))
                return "node " + std::to_string(p);
        }
        if (GetFirstSelectedNode() != m.RowNode(m.FirstSelectedRow()))
            return "first selected";
        return {};
    }
};

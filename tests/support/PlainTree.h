// The tree view as its plain algorithms state it, the oracle of the tree
// tests and fuzz target: nodes in depth-first order with their flags, the
// row list rebuilt from the whole node array after every change, the
// notifications and row reports written to a log in the order they happen.
// Promotion by a removal without children keeps the visibility rule: the
// promoted node's children are visible exactly when it is visible and
// expanded, and it gets the collapsed triangle when it gains children
// without one.
#pragma once

#include "framework/base/UTypes.h"

#include <algorithm>
#include <string>
#include <vector>

// The log lines both sides write.
inline std::string TreeEvent(char what, Uint32 a, Uint32 b)
{
    // TreeEvent('I', 2, 3) gives "I 2 3"; a bool passed as a or b is written as 0 or 1.
    return std::string(1, what) + " " + std::to_string(a) + " " + std::to_string(b);
}

// A flat depth-first node list with the rows derived from it. Node positions and row numbers both
// start at 1, and 0 means none, or the top level where a parent is asked for. An operation changes
// the nodes first, then calls Rebuild, then reads row numbers; a row needed from before the change
// is taken beforehand. The order of the log lines is part of the result, so moving a Log call
// changes what is compared.
struct PlainTree {
    struct Node {
        Uint16 level;
        // True for a top-level node, and for a child exactly when its parent is visible and has
        // disclosure 2.
        bool visible;
        bool selected;
        // 0 is no triangle, 1 collapsed, 2 expanded. A hidden node keeps its state, so it comes
        // back as it was.
        Uint8 disclosure;
        void* item;
    };
    typedef int (*Compare)(void* a, void* b, void* user);

    std::vector<Node> n; // n[p - 1] is node p
    // Positions of the visible nodes in ascending order; stale after any change to the order or
    // the visible flags until Rebuild runs.
    std::vector<Uint32> rows;
    std::vector<std::string> log;

    Uint32 Count() const { return Uint32(n.size()); }
    Node& At(Uint32 p) { return n[p - 1]; }
    Uint32 RunEnd(Uint32 p) const
    {
        Uint32 q = p + 1;
        while (q <= Count() && n[q - 1].level > n[p - 1].level)
            q++;
        return q;
    }
    std::vector<Uint32> Children(Uint32 p) const
    {
        std::vector<Uint32> c;
        // With p = 0 the scan covers the whole list for level 1; otherwise it stays inside p's
        // run, so deeper descendants are passed over by their level.
        const Uint32 first = p + 1, end = p ? RunEnd(p) : Count() + 1;
        const Uint16 level = p ? n[p - 1].level + 1 : 1;
        for (Uint32 q = first; q < end; q++)
            if (n[q - 1].level == level)
                c.push_back(q);
        return c;
    }
    Uint32 Parent(Uint32 p) const
    {
        for (Uint32 q = p; q-- > 1;)
            if (n[q - 1].level < n[p - 1].level)
                return q;
        return 0;
    }
    Uint32 Row(Uint32 p) const
    {
        auto it = std::find(rows.begin(), rows.end(), p);
        return it == rows.end() ? 0 : Uint32(it - rows.begin()) + 1;
    }
    Uint32 RowNode(Uint32 r) const { return r >= 1 && r <= rows.size() ? rows[r - 1] : 0; }
    void Rebuild()
    {
        rows.clear();
        for (Uint32 p = 1; p <= Count(); p++)
            if (At(p).visible)
                rows.push_back(p);
    }
    void Log(char what, Uint32 a, Uint32 b) { log.push_back(TreeEvent(what, a, b)); }

    // The rows shown are one block, told once after their nodes.
    void ShowChildren(Uint32 p, Uint32& cursor)
    {
        // The cursor comes in as the row the first child will take. For a node in row 1 with two
        // hidden leaf children, nodes 2 and 3, the log gets V 2 1, V 3 1, then I 2 2.
        const Uint32 first = cursor;
        ShowWalk(p, cursor);
        Rebuild();
        if (cursor > first)
            Log('I', first, cursor - first);
    }
    void ShowWalk(Uint32 p, Uint32& cursor)
    {
        for (Uint32 c : Children(p)) {
            if (At(c).visible)
                continue;
            At(c).visible = true;
            Log('V', c, 1);
            cursor++;
            // The cursor is shared through the recursion, so rows from nested expanded nodes count
            // in the same block.
            if (At(c).disclosure == 2)
                ShowWalk(c, cursor);
        }
    }
    void HideChildren(Uint32 p, Uint32 row)
    {
        for (Uint32 c : Children(p)) {
            if (!At(c).visible)
                continue;
            At(c).visible = false;
            Log('V', c, 0);
            // Hiding drops the selection, so a node never stays selected without a row.
            if (At(c).selected) {
                At(c).selected = false;
                Log('S', c, 0);
            }
            // The row is the same for each node hidden, nested ones included, because each removal
            // moves the next one up into it.
            Log('R', row, 1);
            if (At(c).disclosure == 2)
                HideChildren(c, row);
        }
        Rebuild();
    }
    void Toggle(Uint32 p)
    {
        // The row is read before anything changes; the D line comes after the row lines of the
        // children.
        const Uint32 row = Row(p);
        if (At(p).disclosure == 1) {
            At(p).disclosure = 2;
            Uint32 cursor = row + 1;
            ShowChildren(p, cursor);
        } else {
            At(p).disclosure = 1;
            HideChildren(p, row + 1);
        }
        Log('D', p, At(p).disclosure);
    }

    Uint32 Insert(Uint32 parent, void* item, bool expandable)
    {
        if (parent > Count() || !item || (parent && At(parent).level == 0xFFFF))
            return 0;
        // Under a collapsed parent, or one without a triangle, the node goes in hidden and nothing
        // is logged; the parent's disclosure is not touched.
        const bool visible = parent == 0 || (At(parent).visible && At(parent).disclosure == 2);
        const Uint32 at = parent ? RunEnd(parent) : Count() + 1;
        n.insert(n.begin() + (at - 1),
                 Node{Uint16(parent ? At(parent).level + 1 : 1), visible, false, Uint8(expandable ? 1 : 0), item});
        // Row(at) below needs the new list, since the insertion also shifts the positions of all
        // later nodes.
        Rebuild();
        if (visible)
            Log('I', Row(at), 1);
        return at;
    }
    void* Remove(Uint32 p, bool withChildren)
    {
        if (p < 1 || p > Count())
            return nullptr;
        void* item = At(p).item;
        const Uint32 row = Row(p);
        const Uint32 before = Uint32(rows.size());
        const Uint32 children = Uint32(Children(p).size());
        if (withChildren || children == 0) {
            n.erase(n.begin() + (p - 1), n.begin() + (RunEnd(p) - 1));
            Rebuild();
            // The rows lost are found by comparing counts, so a run that was partly or wholly
            // hidden reports just what was shown.
            if (rows.size() < before)
                Log('R', row, before - Uint32(rows.size()));
            return item;
        }
        // Read before the erase, after which the first child sits at p and its old flag may be
        // overwritten.
        const bool firstVisible = At(p + 1).visible;
        const Uint32 end = RunEnd(p + 1);
        for (Uint32 q = p + 1; q < end; q++)
            At(q).level--;
        n.erase(n.begin() + (p - 1));
        // The promoted child takes over the removed node's row. If it was hidden, one row goes and
        // one comes: the count is unchanged, no R is logged, and V p 1 tells of it instead.
        if (row)
            At(p).visible = true;
        Rebuild();
        if (rows.size() < before)
            Log('R', row, before - Uint32(rows.size()));
        if (row && !firstVisible)
            Log('V', p, 1);
        // The other children keep their level and so become children of the promoted node, which
        // needs a triangle if it had none.
        if (children > 1 && At(p).disclosure == 0) {
            At(p).disclosure = 1;
            Log('D', p, 1);
        }
        // Brings those adopted children in line with the promoted node's state. Removing an
        // expanded node 1 with visible leaves 2 and 3 logs R 1 1, D 1 1, V 2 0, R 2 1: the second
        // leaf is now hidden under the first.
        if (At(p).visible) {
            if (At(p).disclosure == 2) {
                Uint32 cursor = Row(p) + 1;
                ShowChildren(p, cursor);
            } else {
                HideChildren(p, Row(p) + 1);
            }
        }
        return item;
    }
    bool RemoveChildren(Uint32 p)
    {
        // Unlike PlainForest, a node without children gives false here.
        if (p < 1 || p > Count() || Children(p).empty())
            return false;
        const Uint32 row = Row(p), before = Uint32(rows.size());
        n.erase(n.begin() + p, n.begin() + (RunEnd(p) - 1));
        Rebuild();
        if (rows.size() < before)
            Log('R', row + 1, before - Uint32(rows.size()));
        return true;
    }
    void RemoveAll()
    {
        if (n.empty())
            return;
        const Uint32 shown = Uint32(rows.size());
        n.clear();
        rows.clear();
        if (shown)
            Log('R', 1, shown);
    }
    bool SelectItem(Uint32 p, bool s)
    {
        // Hidden nodes are refused, which keeps the selection within the rows; true also covers a
        // call that changes nothing.
        if (p < 1 || p > Count() || !At(p).visible)
            return false;
        if (At(p).selected != s) {
            At(p).selected = s;
            Log('S', p, s);
        }
        return true;
    }
    void SelectRow(Uint32 r, bool s)
    {
        const Uint32 p = RowNode(r);
        if (p && At(p).selected != s) {
            At(p).selected = s;
            Log('S', p, s);
        }
    }
    void SelectRange(Uint32 from, Uint32 to, bool s)
    {
        // The ends may come in either order and beyond the list: with 5 rows, 7 and 2 select rows
        // 2 to 5.
        if (from > to)
            std::swap(from, to);
        if (rows.empty())
            return;
        from = std::max<Uint32>(from, 1);
        to = std::min<Uint32>(to, Uint32(rows.size()));
        for (Uint32 r = from; r <= to; r++)
            SelectRow(r, s);
    }
    void DeselectAll()
    {
        for (Uint32 p = 1; p <= Count(); p++)
            if (At(p).visible && At(p).selected) {
                At(p).selected = false;
                Log('S', p, 0);
            }
    }
    bool SetDisclosure(Uint32 p, Uint8 s)
    {
        if (p < 1 || p > Count())
            return false;
        const Uint8 old = At(p).disclosure;
        if (old == s)
            return true;
        At(p).disclosure = s;
        // On a hidden node only the state is stored, without a log line; it takes effect when
        // ShowWalk later reaches the node.
        if (!At(p).visible)
            return true;
        const Uint32 row = Row(p);
        // Changing between 0 and 1 moves no rows and logs the D line alone.
        if (s == 2) {
            Uint32 cursor = row + 1;
            ShowChildren(p, cursor);
        } else if (old == 2) {
            HideChildren(p, row + 1);
        }
        Log('D', p, s);
        return true;
    }
    bool ExpandItem(Uint32 p)
    {
        if (p < 1 || p > Count() || !At(p).visible || At(p).disclosure != 1)
            return false;
        Toggle(p);
        return true;
    }
    bool ExpandParents(Uint32 p)
    {
        if (p < 1 || p > Count())
            return false;
        Uint32 treated = p;
        // Works from the nearest parent outwards. Hidden parents are marked expanded silently, and
        // the first visible one then shows everything in one block. For a chain of nodes 1, 2, 3
        // with 1 and 2 collapsed, ExpandParents(3) logs V 2 1, V 3 1, I 2 2, D 1 2.
        while (!At(p).visible) {
            const Uint32 parent = Parent(treated);
            if (!parent)
                return false;
            SetDisclosure(parent, 2);
            treated = parent;
        }
        return true;
    }
    void ExpandAll()
    {
        // Going forward, one pass is enough: nodes a Toggle reveals lie after p and are still to
        // be visited.
        for (Uint32 p = 1; p <= Count(); p++)
            if (At(p).visible && At(p).disclosure == 1)
                Toggle(p);
    }
    void CollapseAll()
    {
        // Going backward collapses inner nodes before their parents hide them; forward, they would
        // be skipped as hidden and stay expanded.
        for (Uint32 p = Count(); p >= 1; p--)
            if (At(p).visible && At(p).disclosure == 2)
                Toggle(p);
    }
    // The exchange sort of neighbouring sibling runs.
    void Sort(Uint32 parent, Compare compare, void* user)
    {
        if (n.empty() || parent > Count() || (parent && Children(parent).empty()))
            return;
        const Uint16 level = parent ? At(parent).level : 0;
        for (bool swapped = true; swapped;) {
            swapped = false;
            Uint32 a = parent + 1;
            for (;;) {
                const Uint32 b = RunEnd(a);
                if (b > Count() || At(b).level <= level)
                    break;
                if (compare(At(a).item, At(b).item, user) > 0) {
                    const Uint32 bEnd = RunEnd(b);
                    // Nodes move whole, so flags travel with their items; the swap is not logged.
                    std::rotate(n.begin() + (a - 1), n.begin() + (b - 1), n.begin() + (bEnd - 1));
                    a += bEnd - b;
                    swapped = true;
                } else {
                    a = b;
                }
            }
        }
        // The same number of rows is shown, but the visible nodes may now be at other positions.
        Rebuild();
    }
    Uint32 FirstSelectedRow() const
    {
        for (Uint32 r = 1; r <= rows.size(); r++)
            if (n[rows[r - 1] - 1].selected)
                return r;
        return 0;
    }
    // A key as the tree takes it, then as the selectable items view does.
    void Key(Uint16 code, bool shift)
    {
        if (code == 134 || code == 135) {
            const Uint32 r = FirstSelectedRow();
            const Uint32 p = RowNode(r);
            // 134 collapses an expanded node and 135 expands a collapsed one; in any other state
            // the key falls through to Navigate and moves the selection.
            if (p && At(p).disclosure == (code == 134 ? 2 : 1)) {
                Toggle(p);
                return;
            }
        } else if (shift && code == 132) {
            CollapseAll();
            return;
        } else if (shift && code == 133) {
            ExpandAll();
            return;
        }
        Navigate(code);
    }
    void Navigate(Uint16 code)
    {
        const Uint32 count = Uint32(rows.size()), first = FirstSelectedRow();
        Uint32 target = 0;
        // Moves from the first selected row, even when several are selected. With row 3 of 5
        // selected, 132 and 134 aim at row 2, 133 and 135 at row 4. At either end the target is 0
        // and the selection stays.
        if (code == 132 || code == 134)
            target = first ? first - 1 : (count ? 1 : 0);
        else if (code == 133 || code == 135)
            target = first ? (first < count ? first + 1 : 0) : (count ? 1 : 0);
        else if (code == 128)
            target = count ? 1 : 0;
        else if (code == 129)
            target = count;
        if (!target)
            return;
        // The target is cleared too, so going to a row already selected logs S 0 and then S 1 for
        // it.
        SelectRange(1, count, false);
        SelectRow(target, true);
    }
    // A press at x on a row, as behaviour 0x0061 (and the triangle) take it.
    void Click(Uint32 r, Int32 x, Uint16 indent)
    {
        const Uint32 p = RowNode(r);
        if (!p)
            return;
        const Int32 x0 = Int32(At(p).level - 1) * indent;
        // Both ends count: at level 3 with an indent of 16, x from 32 to 56 toggles and leaves the
        // selection to HideChildren.
        if ((At(p).disclosure == 1 || At(p).disclosure == 2) && x >= x0 && x <= x0 + 24) {
            Toggle(p);
            return;
        }
        // Without this guard, row 1 would call SelectRange(1, 0), which swaps its ends and would
        // clear row 1 itself; the last row has the same guard below. A row already selected thus
        // logs nothing.
        if (r > 1)
            SelectRange(1, r - 1, false);
        if (r < rows.size())
            SelectRange(r + 1, Uint32(rows.size()), false);
        SelectRow(r, true);
    }
};

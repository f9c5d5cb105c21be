// A tree view under operations the input picks, checked after every step
// against the plain algorithms: nodes, levels, flags, rows in node order,
// and every notification and row report in order.
#include "fuzz/FuzzReached.h"
#include "tests/support/RecordingTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Tree and model hold pointers to these same items. An input can insert one item several times, so
// a pointer does not identify a node.
TreeItem gItems[16];

// Keys are compared modulo 5, so different items tie: items 0 and 5 have keys 0 and 35, both 0
// here. The order the sort leaves ties in must therefore match the model's too. A non-null flip
// reverses the order but keeps ties at 0.
int ByKey(void* a, void* b, void* flip)
{
    const int d = static_cast<TreeItem*>(a)->key % 5 - static_cast<TreeItem*>(b)->key % 5;
    return flip ? -d : d;
}

int ByKeyTyped(TreeItem* a, TreeItem* b, void* flip) { return ByKey(a, b, flip); }

struct Owner : CViewHandler {};

SMouseEvent At(Int32 x, Int32 y)
{
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    e.x = x;
    e.y = y;
    return e;
}

// Runs after each operation. Both logs are emptied at the end, so the next comparison covers one
// operation's reports only.
void Check(RecordingTree& tree, PlainTree& model)
{
    if (!tree.Differs(model).empty())
        std::abort();
    // a node is visible exactly when every ancestor is expanded, and only
    // visible nodes are selected
    for (Uint32 p = 1; p <= model.Count(); p++) {
        const STreeNode* r = tree.GetNodeRecord(p);
        const Uint32 parent = tree.GetParentIndex(p);
        // Looking at the parent alone is enough: the loop holds every node to this rule, so the
        // parent's own flag already stands for its ancestors. Parent 0 is the top level, and
        // disclosure 2 means expanded.
        const bool shown = parent == 0 || (tree.GetNodeRecord(parent)->visible && tree.GetDisclosure(parent) == 2);
        if (bool(r->visible) != shown || (r->selected && !r->visible))
            std::abort();
        if (tree.GetChildCount(p) != model.Children(p).size())
            std::abort();
    }
    if (tree.GetTopCount() != model.Children(0).size())
        std::abort();
    tree.log.clear();
    model.log.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (int i = 0; i < 16; i++)
        gItems[i].key = i * 7;
    // Declared before the tree, so it is destroyed after it.
    Owner owner;
    RecordingTree tree(&owner, {0, 0, 200, 400});
    tree.SetVisible(true);
    tree.SetState(kViewActive);
    tree.SetItemBehaviour(0x0061);
    PlainTree model;
    // Two bytes make one step; an odd last byte is ignored.
    for (std::size_t at = 0; at + 2 <= size; at += 2) {
        const Uint8 op = data[at] & 0x0F;
        const Uint8 arg = data[at] >> 4;
        // Runs from 0 to count + 1, so both invalid neighbours of the valid indexes are tried.
        // With 3 nodes, byte 9 gives 9 % 5 = 4, one past the last. The + 2 also keeps the divisor
        // above zero for an empty tree.
        const Uint32 p = data[at + 1] % (model.Count() + 2);
        const bool flag = arg & 1;
        switch (op) {
        case 0:
        case 1:
        case 2:
            if (tree.InsertItem(p, &gItems[arg], op != 2) != model.Insert(p, &gItems[arg], op != 2))
                std::abort();
            break;
        case 3:
            if (tree.RemoveItem(p, flag) != model.Remove(p, flag))
                std::abort();
            break;
        case 4:
            if (tree.RemoveChildren(p) != model.RemoveChildren(p))
                std::abort();
            break;
        case 5:
            if (tree.ExpandItem(p) != model.ExpandItem(p))
                std::abort();
            break;
        case 6:
            if (tree.SetDisclosure(p, arg % 3) != model.SetDisclosure(p, arg % 3))
                std::abort();
            break;
        case 7:
            if (tree.ExpandParents(p) != model.ExpandParents(p))
                std::abort();
            break;
        case 8: {
            // ByKey only tests this for null, so the address of any item will do.
            void* flip = flag ? &gItems[0] : nullptr;
            tree.SortChildren(p, &ByKeyTyped, flip);
            model.Sort(p, &ByKey, flip);
            break;
        }
        case 9:
            if (tree.SelectItem(p, flag) != model.SelectItem(p, flag))
                std::abort();
            break;
        case 10: {
            static const Uint16 keys[] = {kItemKeyUp, kItemKeyDown, kItemKeyLeft, kItemKeyRight, kItemKeyHome, kItemKeyEnd};
            SKeyEvent k;
            k.keyCode = keys[arg % 6];
            // Args 0 to 7 and 8 to 15 each cover all six keys, so every key comes with and without
            // shift.
            k.modifiers = (arg & 8) ? kModifierShift : 0;
            tree.KeyDown(k);
            model.Key(k.keyCode, arg & 8);
            break;
        }
        case 11: {
            // a press and release at a row and an x the input picks
            const Uint32 row = data[at + 1] % (tree.GetItemCount() + 1);
            if (row == 0)
                break;
            SRect r;
            tree.GetItemRect(row, r);
            // From 0 to 75 in steps of 5. The model gets the tree's indent to work out what was
            // hit.
            const Int32 x = arg * 5;
            tree.MouseDown(At(x, r.top + 2));
            // Uses the rectangle measured before the press, so the release lands on the same point
            // even if the press moved the rows.
            tree.MouseUp(At(x, r.top + 2));
            model.Click(row, x, tree.GetIndent());
            break;
        }
        case 12: {
            // The ends may be reversed, 0 or past the last row: 0x3A gives a = 10, b = 3.
            const Uint32 a = data[at + 1] & 0x0F, b = data[at + 1] >> 4;
            tree.SelectRange(a, b, flag);
            model.SelectRange(a, b, flag);
            break;
        }
        case 13:
            tree.DeselectAll();
            model.DeselectAll();
            break;
        case 14:
            // rows outside 1..count and nodes outside the array change nothing
            tree.SetItemSelected(tree.GetItemCount() + 1 + p, true);
            // The model is not called in this case, so Check catches any change or report the tree
            // makes.
            if (tree.GetItem(model.Count() + 1 + p) || tree.GetDisclosure(model.Count() + 1) ||
                tree.RefreshNode(model.Count() + 1) || tree.GetNodeOfRow(tree.GetItemCount() + 1))
                std::abort();
            break;
        case 15:
            if (flag) {
                tree.RemoveAllItems();
                model.RemoveAll();
            }
            break;
        }
        Check(tree, model);
        FuzzReached();
    }
    return 0;
}

// A recording tree beside its plain model: every step runs on both, and
// Same() checks that nodes, rows and logs agree.
#pragma once

#include "../views/ItemsFixture.h"
#include "tests/support/RecordingTree.h"

#include <gtest/gtest.h>

struct TreeFixture : ::testing::Test {
    // Declared before the tree, which takes its address: members are built in this order and
    // destroyed in reverse, so the owner outlives the tree.
    RecordingOwner owner;
    RecordingTree tree{&owner, {0, 0, 200, 400}};
    PlainTree model;
    // Tree and model get the same item addresses, so returned pointers can be compared directly.
    TreeItem items[256];

    void SetUp() override
    {
        tree.SetVisible(true);
        tree.SetState(kViewInactive);
        for (int i = 0; i < 256; i++)
            items[i].key = i;
    }
    // Nodes are numbered in display order, so an insertion or removal renumbers the nodes after
    // it; use the returned number before the next such change. 0 means the insertion was refused.
    Uint32 Insert(Uint32 parent, int item, bool expandable = true)
    {
        const Uint32 node = tree.InsertItem(parent, &items[item], expandable);
        EXPECT_EQ(node, model.Insert(parent, &items[item], expandable));
        return node;
    }
    void Same()
    {
        const std::string d = tree.Differs(model);
        EXPECT_EQ(d, "");
    }
    // The log since the last call, the model's checked against it.
    std::string Log()
    {
        // Compares before the logs are cleared, since the comparison includes them.
        Same();
        std::string s;
        for (const std::string& l : tree.log)
            s += (s.empty() ? "" : ", ") + l;
        tree.log.clear();
        model.log.clear();
        return s;
    }
    // A repeat takes its own path: the model then just moves the selection and ignores the
    // modifiers.
    void Key(Uint16 code, Uint16 modifiers = 0, bool repeat = false)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.modifiers = modifiers;
        if (repeat) {
            tree.KeyRepeat(k);
            model.Navigate(code);
        } else {
            tree.KeyDown(k);
            model.Key(code, modifiers & kModifierShift);
        }
    }
    void Click(Uint32 row, Int32 x)
    {
        SRect r;
        // The rectangle is read once, before the press, because the press may collapse rows.
        tree.GetItemRect(row, r);
        tree.MouseDown(MouseAt(x, r.top + 3));
        tree.MouseUp(MouseAt(x, r.top + 3));
        model.Click(row, x, tree.GetIndent());
    }
    std::string Rows()
    {
        std::string s;
        for (Uint32 r = 1; r <= tree.GetItemCount(); r++)
            s += (s.empty() ? "" : " ") + std::to_string(tree.GetItem(tree.GetNodeOfRow(r))->key);
        return s;
    }
};

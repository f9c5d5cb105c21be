// One node of a tree view, zero-filled from the tree's pool of records.
#pragma once

#include "framework/base/UTypes.h"

struct STreeNode {
    Uint8 visible;     // it has a row: top-level, or every ancestor expanded
    Uint8 selected;    // only visible nodes are ever selected
    Uint8 disclosure;  // 0 no triangle, 1 collapsed, 2 expanded
    void* item;        // the caller's, never owned
};

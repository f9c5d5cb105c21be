// One column header tab of a list or tree.
#pragma once

#include "framework/base/UTypes.h"

struct STabInfo {
    Uint8 title[64] = {};  // length byte, then at most 63 bytes
    Uint16 width = 0;      // never below minWidth
    Uint16 minWidth = 1;   // the least a drag or a percentage gives it
    Uint8 alignment = 0;   // text alignment flags of the title
};

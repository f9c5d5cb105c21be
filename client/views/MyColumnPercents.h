// The widths of a two-column view (Name and Size) in percent of its width,
// as the layouts store them.
#pragma once

#include "framework/base/UTypes.h"

class CTabbedItemsView;

namespace MyColumnPercents {

// Both 0 leave the built widths.
void Set(CTabbedItemsView& view, const Uint8 (&percents)[2]);
void Get(CTabbedItemsView& view, Uint8 (&out)[2]);

} // namespace MyColumnPercents

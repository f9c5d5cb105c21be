// Composes the picker icons nobody drew by hand: a motif (a face, an animal,
// an object or a symbol) in one of the colour schemes, with or without a small
// badge in the lower right corner, all chosen by the icon's place among the
// composed ones. Every choice is a different (motif, scheme, badge) triple.
#pragma once

#include "tools/icons/IconRecipe.h"

#include <set>
#include <vector>

namespace IconComposer {

// Items for the ids of `ids` that `drawn` lacks, in the order of `ids`.
std::vector<IconRecipe::Item> ComposeMissing(const std::vector<Uint32>& ids, const std::set<Uint32>& drawn);

} // namespace IconComposer

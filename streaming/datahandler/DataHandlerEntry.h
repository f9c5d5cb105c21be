// The data handler's one entry procedure, as registered in the component
// table: it takes the component mutex, chooses the entry point by selector
// and turns every failure into that entry point's fixed result, so that no
// exception reaches the player.
#pragma once

#include "streaming/datahandler/ComponentTable.h"

namespace Orvix {

ComponentResult DataHandlerComponentEntry(const SComponentCall& call, void* storage);

// Tests: each entry point's call throws while set.
void SetDataHandlerFaultForTesting(bool fail);

} // namespace Orvix

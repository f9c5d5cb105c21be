// The save dialog of the bookmark commands: the name proposed from a base
// name, the "Bookmarks" folder to start in, and the prompt.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

namespace MyBookmarkSave {

// The base cut to 251 characters so that ".mbm" always fits.
void ProposedName(CPstr base, Pstr out256);

// Runs the save dialog in "Bookmarks" beside the program (the dialog's own
// start when that is missing or not a folder): the chosen file, owned by
// the caller, or null when the user cancelled.
SFileRef* AskFile(CPstr base);

} // namespace MyBookmarkSave

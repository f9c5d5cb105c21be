// What file and folder downloads share about the partial file an item is
// received into: the ".mpf" name and its type, the rename once the DATA fork
// is whole, and what an unfinished download leaves behind.
#pragma once

#include "client/views/MyPartialFileType.h"
#include "framework/base/UTypes.h"

struct SFileRef;

namespace MyPartialFile {

// Adds ".mpf", cut at 255 characters.
void AppendSuffix(Uint8* name);
// The suffix is removed only when it is there whole: a name clipped at 255
// characters keeps its partial name.
bool StripSuffix(Uint8* name);
// Every announced byte came: ends the unflatten, fails (corrupt data) when
// the DATA fork is not whole, and renames file to name (null: its own name)
// without the suffix.
void Complete(SFileRef* file, Uint8* name);
// A task that goes: an unfinished file is closed (cutFlag, when given, set to
// 1) and removed when empty; either way the reference is disposed.
void Release(SFileRef*& file, bool finished, Uint8* cutFlag);

} // namespace MyPartialFile

// The icon ids of server items: by file type, and for folders by name.
#pragma once

#include "framework/base/UTypes.h"

// 400 for a type not listed, 401 for 'fldr'.
Int16 GetFileTypeIcon(Uint32 type);
// 421 for a folder whose name holds "upload" or "drop box" (ASCII case
// ignored), else 401.
Int16 GetFolderIcon(const void* name, Uint32 length);

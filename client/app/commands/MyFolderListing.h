// Looking an item up in a folder listing (field 200 entries, from the
// server): type, creator, size, 4 reserved bytes, a u16 script, a u16 name
// length and the name, big-endian; an entry whose name runs past its field
// is skipped.
#pragma once

#include "framework/base/UTypes.h"

class UFieldData;

namespace MyFolderListing {

inline constexpr Uint32 kFolderType = FourCC("fldr");

// Whether the listing holds an entry of that name (exact bytes) and, when
// type is not 0, that type (and creator, when it is not 0).
bool HasEntry(UFieldData* listing, CPstr name, Uint32 type, Uint32 creator);

// What an upload resumes: a file's interrupted upload ("<name>.mpf",
// MRft/MRLC) or a folder of the same name.
bool HasPartialUpload(UFieldData* listing, CPstr name, bool isFolder);

} // namespace MyFolderListing

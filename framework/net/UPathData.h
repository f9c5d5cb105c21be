// Protocol folder paths: the server's names for file folders and news
// bundles, held as plain bytes:
//
//   u16 count, then count times { u16 reserved (0), u8 n, n bytes of name }
//
// big-endian, no alignment. Every reader takes the path's size and stops at
// the last level that fits in it: received paths are never trusted.
#pragma once

#include "framework/base/UTypes.h"

namespace UPathData {

constexpr Uint32 kMaxValidNamesSize = 2048;

// Builds a path from text such as a/b/c; ".." adds no level. Returns the
// bytes written, 0 for nil text or buffer, length 0 or capacity under 6.
Uint32 MakeFromText(const void* text, Uint32 length, void* buffer, Uint32 capacity);

// A new pointer block (UMemory::Dispose) holding the path plus one level;
// nil and size 0 for a nil or empty name.
void* AppendName(const void* path, Uint32 size, CPstr name, Uint32& outNewSize);

// A new pointer block with every level but the last; nil and size 0 when
// nothing but the count would remain or the levels do not fit in size.
void* GetParent(const void* path, Uint32 size, Uint32& outNewSize);

// Copies up to capacity bytes of the last level's name; gives its reserved
// word and the address of its length byte inside the path when asked.
Uint32 GetLastName(const void* path, Uint32 size, void* buffer, Uint32 capacity,
                   Uint16* outReserved = nullptr, const Uint8** outNamePosition = nullptr);

// Offset just after the first min(n, count) levels (2 for n = 0), or after
// the last level that fits in size; 0 for a nil path or one under 2 bytes.
Uint32 GetLevelOffset(const void* path, Uint32 size, Uint32 n);

// Rewrites every level name in place into one the local file system takes
// (UFileSys::MakeValidName) and returns the size, which does not change. A
// path whose counts run past its size still has the levels that fit
// rewritten. Over 2048 bytes: 1/11.
Uint32 MakeValidNames(void* path, Uint32 size);

// Whether two paths hold the same bytes; a nil path counts as size 0, and
// two empty ones (the root) are the same.
bool IsSame(const void* a, Uint32 aSize, const void* b, Uint32 bSize);

// Level count of a path, 0 when it is under 2 bytes.
Uint16 GetCount(const void* path, Uint32 size);

} // namespace UPathData

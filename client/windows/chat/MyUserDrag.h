// A user dragged out of a user list: item 1 carries "MRUI" (the user id as
// a 32-bit integer in the machine's order) and "TEXT" (the name, at most
// 31 characters). Only the first selected row goes, however many are.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/UDragAndDrop.h"

class CMyUserListView;

namespace MyUserDrag {

inline constexpr Uint32 kFlavorUser = FourCC("MRUI");

// Runs the drag of the list's first selected row from the press; nothing
// without a selected row or without drag and drop. While it runs, *own (when
// given) is the drag, so the window can tell its own drag; nil afterwards,
// also when the drag fails.
void Start(CMyUserListView* list, const SMouseEvent& press, SDragRecord** own);
// The user id of a drop: true only when "MRUI" holds exactly 4 bytes.
bool ReadUser(SDragRecord* drag, Uint32& outUserID);

} // namespace MyUserDrag

/*
 * Carries a user from a list to a drop target. Start packs the selected user's id and name into a
 * drag and runs it, and ReadUser takes the id out again at the drop.
 */
#include "client/windows/chat/MyUserDrag.h"

#include "client/views/CMyUserListView.h"
#include "framework/base/UMemory.h"
#include "framework/ui/URegion.h"

#include <cstring>

namespace MyUserDrag {

void Start(CMyUserListView* list, const SMouseEvent& press, SDragRecord** own)
{
    if (!list || !UDragAndDrop::IsAvailable())
        return;
    Uint8 name[256] = {};
    const Uint16 userID = list->GetSelectedUser(name);
    // Id 0 means that no user is selected.
    if (userID == 0)
        return;
    SDragRecord* drag = UDragAndDrop::NewDrag();
    SRegion outline = nullptr;
    try {
        const Uint32 id = userID;
        Uint8 bytes[4];
        std::memcpy(bytes, &id, 4); // the machine's order, as the drop reads it
        UDragAndDrop::AddFlavorHandle(drag, 1, kFlavorUser, bytes, 4, 0);
        // The name is a Pascal string: name[0] is its length and the characters begin at name + 1.
        UDragAndDrop::AddFlavor(drag, 1, name + 1, name[0], 0, 0);
        outline = URegion::New();
        list->GetSelectionRegion(outline);
        Int32 h = 0, v = 0;
        list->GetScreenOrigin(h, v);
        // The selection region is in the list's coordinates, so it is moved by the list's screen
        // origin, as the press point is below.
        URegion::Offset(outline, h, v);
        if (own)
            *own = drag;
        UDragAndDrop::Drag(drag, {press.x + h, press.y + v}, outline);
    } catch (...) {
        // The caller's pointer is cleared before the drag is disposed, so it never points to a
        // dead drag.
        if (own)
            *own = nullptr;
        URegion::Dispose(outline);
        UDragAndDrop::DisposeDrag(drag);
        throw;
    }
    if (own)
        *own = nullptr;
    URegion::Dispose(outline);
    UDragAndDrop::DisposeDrag(drag);
}

bool ReadUser(SDragRecord* drag, Uint32& outUserID)
{
    if (!drag || !UDragAndDrop::HasFlavor(drag, kFlavorUser))
        return false;
    Uint8 bytes[5] = {};
    // One byte more than an id, so a longer block is seen and refused.
    if (UDragAndDrop::GetFlavorData(drag, 1, kFlavorUser, bytes, 5, 0) != 4)
        return false;
    // outUserID is written only on success; a refused drop leaves it as it was.
    std::memcpy(&outUserID, bytes, 4);
    return true;
}

} // namespace MyUserDrag

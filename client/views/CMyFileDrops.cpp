/*
 * Sorts the items of a drop into files, which are queued as owned references, and server items,
 * which travel inside the hit itself. The drag handler decides first whether the drop is taken at
 * all. The window answers the file hit by calling TakeDroppedRef until it returns null; references
 * still queued at the end are disposed with the object.
 */
#include "client/views/CMyFileDrops.h"

#include "framework/base/UFileSys.h"
#include "framework/ui/CDragAndDropHandler.h"
#include "framework/ui/CView.h"

#include <cstring>

CMyFileDrops::~CMyFileDrops() { ClearDroppedRefs(); }

SFileRef* CMyFileDrops::TakeDroppedRef()
{
    if (mRefs.empty())
        return nullptr;
    SFileRef* ref = mRefs.front();
    mRefs.pop_front();
    return ref;
}

void CMyFileDrops::ClearDroppedRefs()
{
    for (SFileRef* ref : mRefs)
        UFileSys::Dispose(ref);
    mRefs.clear();
}

void CMyFileDrops::AddDroppedRef(SFileRef* file)
{
    try {
        mRefs.push_back(file);
    } catch (...) {
        UFileSys::Dispose(file);
        throw;
    }
}

bool CMyFileDrops::Drop(CView& view, CDragAndDroppable& part, const SDragEvent& event)
{
    CDragAndDropHandler* handler = part.GetDragHandler();
    SDragRecord* record = GetDragRecord(event);
    if (!handler || !record)
        return false;
    // The handler sees the event before the action is read, because it may change the action.
    handler->DragWithin(&part, event);
    if (UDragAndDrop::GetDragAction(record) == kDragActionNone)
        return false;
    bool accepted = false, filesHit = false;
    const Uint32 count = UDragAndDrop::CountItems(record);
    for (Uint32 i = 1; i <= count; ++i) {
        const Uint32 item = UDragAndDrop::GetItemRef(record, i);
        if (SFileRef* file = UDragAndDrop::GetFileRef(record, item)) {
            // A file that no longer exists is disposed and does not count as accepted.
            if (!UFileSys::Exists(file, nullptr)) {
                UFileSys::Dispose(file);
                continue;
            }
            accepted = true;
            AddDroppedRef(file);
            // The hit comes with the first file; the later files of the same drop join the queue
            // after it.
            if (!filesHit) {
                filesHit = true;
                view.Hit(kHitDrop, 1, kDroppedFiles);
            }
            continue;
        }
        // {name length, name, path length (machine order), path}
        Uint8 data[kHitDataMax];
        const Uint32 nameLength = UDragAndDrop::GetFlavorData(record, item, kDroppedItem, data + 1, kNameMax, 0);
        if (nameLength == 0)
            continue;
        data[0] = Uint8(nameLength);
        // For a 5-byte name the path length lies in bytes 6 and 7 and the path starts at 1 + 5 + 2
        // = 8.
        const Uint32 pathAt = 1 + nameLength + 2;
        const Uint16 pathLength =
            Uint16(UDragAndDrop::GetFlavorData(record, item, kItemPathFlavor, data + pathAt, kHitDataMax - pathAt, 0));
        // Copied bytewise because the offset may be odd.
        std::memcpy(data + 1 + nameLength, &pathLength, 2);
        view.Hit(kHitDrop, event.modifiers, kDroppedItem, data, pathAt + pathLength);
        accepted = true;
    }
    return accepted;
}

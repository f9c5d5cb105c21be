// What the file list and the file tree do with a drop: files from other
// programs are kept for the window (one hit, 'hfs ', per drop), and server
// items dragged inside the program become one hit each ('MRFN') carrying the
// item's name and server path.
#pragma once

#include "framework/ui/CDragAndDroppable.h"
#include "framework/ui/UDragAndDrop.h"

#include <deque>

class CView;
struct SFileRef;

class CMyFileDrops {
public:
    static constexpr Uint32 kDroppedFiles = FourCC("hfs ");
    static constexpr Uint32 kDroppedItem = FourCC("MRFN");
    static constexpr Uint32 kItemPathFlavor = FourCC("MRFP");
    // A name of at most 63 bytes, its path in the rest of the hit's data.
    static constexpr Uint32 kNameMax = 63;

    CMyFileDrops() = default;
    ~CMyFileDrops();
    CMyFileDrops(const CMyFileDrops&) = delete;
    CMyFileDrops& operator=(const CMyFileDrops&) = delete;

    // False without a drag handler, or when it leaves the drag action none.
    bool Drop(CView& view, CDragAndDroppable& part, const SDragEvent& event);
    // Keeps a dropped file for the window (taken over, disposed on failure).
    void AddDroppedRef(SFileRef* file);
    // The oldest file not yet taken; the caller owns it. Null when none.
    SFileRef* TakeDroppedRef();
    void ClearDroppedRefs();
    Uint32 CountDroppedRefs() const { return Uint32(mRefs.size()); }

private:
    std::deque<SFileRef*> mRefs;
};

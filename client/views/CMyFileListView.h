// The list of one server folder: a row per field 200 of a listing reply,
// with the item's icon, its name and its size, sorted by name. The file
// window that owns it reads the selection, finds rows by name and takes the
// files dropped on it.
#pragma once

#include "client/views/CMyFileDrops.h"
#include "client/views/CMyListStatusView.h"
#include "client/views/SMyFileItem.h"

#include <vector>

class CMyFileViewHost;
class UFieldData;
struct SFileRef;

class CMyFileListView : public CMyListStatusView {
public:
    CMyFileListView(CViewHandler* owner, const SRect& bounds);
    ~CMyFileListView() override;

    // The window whose buttons follow the selection; may be null.
    void SetHost(CMyFileViewHost* host) { mHost = host; }

    // Adds a row per field 200 and sorts every row; true when one came.
    bool SetListing(UFieldData* reply);
    void RemoveAllItems();
    // ASCII case ignored; selects and reveals the row; 0 when none.
    Uint32 SelectItemByName(CPstr name);
    Uint32 SearchByText(CPstr text);
    // The first selected row's name (length byte first, 256 bytes), type and
    // creator; true when it is a folder. With a press event, only a press
    // on the icon or the name counts.
    bool GetSelectedItemInfo(Pstr outName, Uint32* outType, Uint32* outCreator, const SMouseEvent* press);
    // A folder of exactly that name, or a partial download of it.
    bool FindItem(CPstr name, bool folder);

    // The window (SetDragHandler) hears of drags over the view and drops on it.
    // Files dropped from other programs, oldest first; the caller owns them.
    CMyFileDrops& GetDrops() { return mDrops; }
    SFileRef* TakeDroppedRef() { return mDrops.TakeDroppedRef(); }
    void ClearDroppedRefs() { mDrops.ClearDroppedRefs(); }
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;
    bool Drop(const SMouseEvent& event) override;

    const SMyFileItem* GetRow(Uint32 item) const;
    Uint32 GetItemCount() override;
    void SetItemSelected(Uint32 item, bool selected) override;
    void DrawRow(Uint32 item, SGraphicsContext& context, const SRect& rowRect, const CPtrList& columns,
                 Uint32 mode) override;

protected:
    // Every row of SetListing is made here (a memory failure leaves from here).
    virtual SMyFileItem* NewRow(const SMyFileListEntry& entry) { return MyFileItems::New(entry); }

private:
    std::vector<SMyFileItem*> mRows;
    CMyFileViewHost* mHost = nullptr;
    CMyFileDrops mDrops;
};

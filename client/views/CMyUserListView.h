// The list of online users (the Online Users window and each private chat):
// one row per user with the user's icon, the name coloured by the user's
// flags and up to three status icons. Rows stay in arrival order and are
// found by user id (CMyUserRows), whatever the users listed. Names are
// length-prefixed; rows keep at most 63 characters, names handed back are
// cut to 31.
#pragma once

#include "client/views/CMyFileDrops.h"
#include "client/views/CMyListStatusView.h"
#include "client/views/CMyUserRows.h"
#include "client/views/SMyUserListItem.h"

#include <unordered_map>

class UFieldData;
struct SColor;

class CMyUserListView : public CMyListStatusView {
public:
    CMyUserListView(CViewHandler* owner, const SRect& bounds);
    ~CMyUserListView() override;

    // Appends one row per field 300, in field order; other fields are skipped.
    // The not-connected text goes: "0 items in list" when no row came.
    virtual void SetUsers(UFieldData* fields);
    // Icon id 0 is the default icon here too.
    virtual void AddUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name);
    // False when no row has the id. The old name comes whole, as the row
    // keeps it (64 bytes or more); it may be null.
    virtual bool UpdateUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name, Pstr outOldName);
    virtual bool RemoveUser(Uint16 userID, Pstr outName);
    // At most 31 characters (32 bytes).
    bool GetUserName(Uint16 userID, Pstr outName);
    // 0 when nothing is selected.
    Uint16 GetSelectedUser(Pstr outName);
    // The first row whose name holds the text, ASCII case ignored; 0 for none.
    Uint32 SearchByText(CPstr text);
    // Removes every row and shows "You are not connected." and its advice.
    virtual void SetNotConnected();

    // The window (SetDragHandler) hears of drags over the list; a user
    // dragged out of the Online Users window starts there.
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;

    const SMyUserListItem* GetRow(Uint32 item) const;
    Uint32 GetItemCount() override;
    void DrawRow(Uint32 item, SGraphicsContext& context, const SRect& rowRect, const CPtrList& columns,
                 Uint32 mode) override;

    // The three status places' icon ids (0 for an empty place) for a user's
    // flags on a server of that version.
    static void StatusIcons(Uint16 flags, Uint16 serverVersion, Int16 out[3]);
    // The name's colour; false when the flags leave it to the text colours.
    static bool FlagColour(Uint16 flags, SColor& out);

protected:
    // Every row of SetUsers is made here (a memory failure leaves from here).
    virtual SMyUserListItem* NewRow(const SMyUserListEntry& entry);

private:
    void ClearRows();
    SIconRef StatusIcon(Int16 id) const;
    // Rows of one icon share one reference, loaded at its first row and
    // released with the list: a big user list loads each icon once.
    SIconRef UserIcon(Int16 iconID);
    SMyUserListItem* MakeRow(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name);

    CMyUserRows mRows;
    // 226, 227, 190, 191, 192, 193
    SIconRef mStatusIcons[6] = {};
    std::unordered_map<Int16, SIconRef> mUserIcons; // null for an id the data file lacks
};

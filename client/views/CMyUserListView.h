// The list of online users (the Online Users window and each private chat),
// as the client core fills it. Names are length-prefixed; rows keep at most
// 63 characters, old names come back cut to 31.
#pragma once

#include "framework/base/UTypes.h"

class UFieldData;

class CMyUserListView {
public:
    virtual ~CMyUserListView() = default;
    // One row per field 300 of the list, replacing the rows it had.
    virtual void SetUsers(UFieldData* fields) = 0;
    virtual void AddUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name) = 0;
    // False when no row has the id; outOldName (256 bytes) may be null.
    virtual bool UpdateUser(Uint16 userID, Int16 iconID, Uint16 flags, CPstr name, Pstr outOldName) = 0;
    virtual bool RemoveUser(Uint16 userID, Pstr outName) = 0;
    // Removes every row and shows "You are not connected.".
    virtual void SetNotConnected() = 0;
    // Shows a status line in place of the rows; kStatusLoading is "Loading...".
    enum : Uint16 { kStatusLoading = 0 };
    virtual void SetStatus(Uint16 status) = 0;
    virtual void GetColumnPercents(Uint8& outFirst, Uint8& outSecond) const = 0;
    virtual void SetColumnPercents(Uint8 first, Uint8 second) = 0;
};

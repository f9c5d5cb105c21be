// A user-list reply of any bytes through the user list's SetUsers: one row
// per field 300 that holds its header, in field order, each name within the
// field and 63 bytes, and a selection flag for every row.
#include "client/views/CMyUserListView.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size > 1 << 18)
        return 0;
    UFieldData* reply = UFieldData::New();
    UFieldData::SetHandle(reply, UMemory::NewHandleCopy(data, Int32(size)), 0);
    struct Expected {
        Uint16 id;
        Uint32 length;
    };
    std::vector<Expected> expected;
    for (Uint32 i = 1; i <= UFieldData::GetFieldCount(reply); ++i) {
        const Uint32 fieldSize = UFieldData::GetFieldSizeByIndex(reply, i);
        if (UFieldData::GetFieldIDByIndex(reply, i) != 300 || fieldSize < 8)
            continue;
        Uint8 header[8];
        UFieldData::ReadFieldByIndex(reply, i, header, sizeof header);
        expected.push_back({Uint16(header[0] << 8 | header[1]),
                            std::min({Uint32(header[6] << 8 | header[7]), 63u, fieldSize - 8})});
    }
    if (!expected.empty())
        FuzzReached();
    {
        CMyUserListView list(nullptr, {0, 0, 200, 300});
        list.SetUsers(reply);
        const Uint32 rows = list.GetItemCount();
        if (rows != expected.size())
            std::abort();
        for (Uint32 i = 1; i <= rows; ++i)
            if (list.GetRow(i)->userID != expected[i - 1].id || list.GetRow(i)->nameLength != expected[i - 1].length)
                std::abort();
        if (rows) {
            list.SelectRange(1, rows, true);
            if (list.GetLastSelected() != rows || !list.IsItemSelected(rows))
                std::abort();
        }
        list.SetNotConnected();
        if (list.GetItemCount() != 0)
            std::abort();
    }
    UFieldData::Dispose(reply);
    return 0;
}

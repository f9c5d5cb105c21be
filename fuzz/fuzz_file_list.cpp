// A listing reply of any bytes through the file list's SetListing: one row
// per field 200 that holds its header, each name within the field and 255
// bytes, and a selection flag for every row.
#include "client/views/CMyFileListView.h"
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
    // What the rows must be, read through the field list alone.
    std::vector<Uint32> lengths;
    for (Uint32 i = 1; i <= UFieldData::GetFieldCount(reply); ++i) {
        const Uint32 fieldSize = UFieldData::GetFieldSizeByIndex(reply, i);
        if (UFieldData::GetFieldIDByIndex(reply, i) != 200 || fieldSize < 20)
            continue;
        Uint8 header[20];
        UFieldData::ReadFieldByIndex(reply, i, header, sizeof header);
        lengths.push_back(std::min({Uint32(header[18] << 8 | header[19]), 255u, fieldSize - 20}));
    }
    if (!lengths.empty())
        FuzzReached();
    {
        CMyFileListView list(nullptr, {0, 0, 300, 200});
        const bool added = list.SetListing(reply);
        const Uint32 rows = list.GetItemCount();
        if (rows != lengths.size() || added != !lengths.empty())
            std::abort();
        std::vector<Uint32> got;
        for (Uint32 i = 1; i <= rows; ++i)
            got.push_back(list.GetRow(i)->nameLength);
        std::sort(got.begin(), got.end());
        std::sort(lengths.begin(), lengths.end());
        if (got != lengths)
            std::abort();
        for (Uint32 i = 2; i <= rows; ++i)
            if (MyFileItems::Compare(list.GetRow(i - 1), list.GetRow(i)) > 0)
                std::abort();
        if (rows) {
            list.SelectRange(1, rows, true);
            if (list.GetLastSelected() != rows || !list.IsItemSelected(rows))
                std::abort();
        }
    }
    UFieldData::Dispose(reply);
    return 0;
}

// A user-list reply of any bytes through the user list's SetUsers, then the
// notices that change it. Bytes 0-1 (big-endian) are the reply's length and
// the reply follows: one row per field 300 that holds its header, in field
// order, each name within the field and 63 bytes. Then operations of four
// bytes {op, id high, id low, n}: op % 3 adds a user (a name of n % 80
// bytes), changes one (the same) or removes one; with op's high bit the id
// is that of row id % count + 1. After each the rows are a plain vector's:
// a change replaces and a removal takes the id's first row.
#include "client/views/CMyUserListView.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const FuzzMustRun kMustRun{"CMyUserRows::Replace", "CMyUserRows::Remove", "CMyUserRows::Pack"};

struct Expected {
    Uint16 id;
    Uint32 length;
};

void Check(CMyUserListView& list, const std::vector<Expected>& expected, bool everyRow)
{
    const Uint32 rows = list.GetItemCount();
    if (rows != expected.size())
        std::abort();
    if (!everyRow)
        return;
    for (Uint32 i = 1; i <= rows; ++i)
        if (list.GetRow(i)->userID != expected[i - 1].id || list.GetRow(i)->nameLength != expected[i - 1].length)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 2 || size > 1 << 18)
        return 0;
    const size_t replySize = std::min<size_t>(size - 2, size_t(data[0]) << 8 | data[1]);
    const Uint8* reply = data + 2;
    UFieldData* fields = UFieldData::New();
    UFieldData::SetHandle(fields, UMemory::NewHandleCopy(reply, Int32(replySize)), 0);
    std::vector<Expected> expected;
    for (Uint32 i = 1; i <= UFieldData::GetFieldCount(fields); ++i) {
        const Uint32 fieldSize = UFieldData::GetFieldSizeByIndex(fields, i);
        if (UFieldData::GetFieldIDByIndex(fields, i) != 300 || fieldSize < 8)
            continue;
        Uint8 header[8];
        UFieldData::ReadFieldByIndex(fields, i, header, sizeof header);
        expected.push_back({Uint16(header[0] << 8 | header[1]),
                            std::min({Uint32(header[6] << 8 | header[7]), 63u, fieldSize - 8})});
    }
    if (!expected.empty())
        FuzzReached();
    {
        CMyUserListView list(nullptr, {0, 0, 200, 300});
        list.SetUsers(fields);
        Check(list, expected, true);
        Uint8 name[81];
        for (Uint32 i = 1; i < sizeof name; ++i)
            name[i] = Uint8('a' + i % 26);
        for (size_t at = 2 + replySize; at + 4 <= size; at += 4) {
            const Uint8 op = data[at] % 3, n = data[at + 3];
            Uint16 id = Uint16(data[at + 1] << 8 | data[at + 2]);
            if (data[at] & 0x80 && !expected.empty())
                id = expected[id % expected.size()].id;
            name[0] = Uint8(n % 80);
            const Uint32 length = std::min<Uint32>(name[0], 63);
            const auto first = std::find_if(expected.begin(), expected.end(), [&](const Expected& e) { return e.id == id; });
            Uint8 old[256] = {};
            if (op == 0) {
                list.AddUser(id, Int16(n), n, name);
                expected.push_back({id, length});
            } else if (op == 1) {
                if (list.UpdateUser(id, Int16(n), n, name, old) != (first != expected.end()))
                    std::abort();
                if (first != expected.end()) {
                    if (old[0] != first->length)
                        std::abort();
                    first->length = length;
                }
            } else {
                if (list.RemoveUser(id, old) != (first != expected.end()))
                    std::abort();
                if (first != expected.end()) {
                    if (old[0] != first->length)
                        std::abort();
                    expected.erase(first);
                }
            }
            // every row while there are few: the whole check costs the count
            Check(list, expected, expected.size() <= 100);
        }
        Check(list, expected, true);
        const Uint32 rows = list.GetItemCount();
        if (rows) {
            list.SelectRange(1, rows, true);
            if (list.GetLastSelected() != rows || !list.IsItemSelected(rows))
                std::abort();
        }
        list.SetNotConnected();
        if (list.GetItemCount() != 0)
            std::abort();
    }
    UFieldData::Dispose(fields);
    return 0;
}

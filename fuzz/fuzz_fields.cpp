// Field lists read from received bytes: indexing, lookups by id and by
// position, then appending to them.
#include "framework/base/UError.h"
#include "framework/net/UFieldData.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>
#include <cstring>

// Wraps the input in a UFieldData list and aborts when its answers disagree: a read longer than
// the stated field size, or an indexed id that FindField misses or places outside the input. The
// append comes last because that bounds check compares with the original size.
extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(data, Int32(size)), 0);
    Uint8 buffer[256];
    const Uint16 count = UFieldData::GetFieldCount(list);
    if (count > 0)
        FuzzReached();
    // Goes one past the last field, so an index without a field is tried too. The 32-bit i lets a
    // count of 65535 end at 65536.
    for (Uint32 i = 1; i <= count + 1u; i++) {
        const Uint16 id = UFieldData::GetFieldIDByIndex(list, i);
        const Uint16 fieldSize = UFieldData::GetFieldSizeByIndex(list, i);
        if (UFieldData::ReadFieldByIndex(list, i, buffer, sizeof buffer) > fieldSize)
            std::abort();
        Uint32 offset;
        if (id && (!UFieldData::FindField(list, id, offset) || offset + 4 > size))
            std::abort(); // every indexed id is found, inside the bytes
        UFieldData::GetInteger(list, id);
        UFieldData::GetPString(list, id, buffer, sizeof buffer);
        UFieldData::ReadFieldAt(list, id, 3, buffer, 7);
    }
    try {
        UFieldData::AddInteger(list, 7, 123456);
        UFieldData::GetInteger(list, 7);
        UFieldData::GetFieldCount(list);
    } catch (const SError&) {
    }
    UFieldData::Dispose(list);
    return 0;
}

/*
 * Walks a listing block and hands each whole record to the sink, reusing one entry whose texts
 * point into the block.
 */
#include "client/windows/servers/SMyTrackerServerEntry.h"


Uint32 MyTrackerRecords::Read(const void* data, Int32 size, CMyTrackerRecordSink& sink)
{
    if (!data || size < 12)
        return 0;
    const Uint8* p = static_cast<const Uint8*>(data);
    const Uint8* end = p + size;
    Uint32 count = 0;
    SMyTrackerServerEntry entry;
    // 12 bytes are the smallest record: 10 fixed ones and the length bytes of two empty texts.
    while (end - p >= 12) {
        const Uint8 nameLength = p[10];
        const Uint8* description = p + 11 + nameLength;
        // A name that runs past the end puts description at or beyond end, so this test covers
        // both texts before either is handed on.
        if (description >= end || end - (description + 1) < *description)
            break;
        for (int i = 0; i < 4; i++)
            entry.address[i] = p[i];
        entry.port = Uint16(p[4] << 8 | p[5]);
        entry.users = Uint16(p[6] << 8 | p[7]);
        entry.name = p + 10;
        entry.description = description;
        sink.AddServer(entry);
        ++count;
        // With a name of 4 and a description of 6, description is at 15 and the next record at 22.
        p = description + 1 + *description;
    }
    return count;
}

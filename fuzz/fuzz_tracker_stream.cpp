// A tracker's reply as it arrives: the first byte sets the size of the
// pieces the rest is cut into; each piece is received as the listing task
// receives, into the block reader's Space and handed on with Took, and the
// blocks go into the record reader. Never more servers than records
// present, completion only by the count.
#include "client/tasks/CMyTrackerReader.h"
#include "client/windows/servers/SMyTrackerServerEntry.h"
#include "framework/base/UError.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Rows : CMyTrackerSink, CMyTrackerRecordSink {
    Uint32 rows = 0;
    const Uint8* begin = nullptr;
    const Uint8* end = nullptr;
    Uint32 AddServers(const void* entries, Int32 length) override
    {
        if (length <= 0 || length > 65535 - 4)
            std::abort();
        begin = static_cast<const Uint8*>(entries);
        end = begin + length;
        const Uint32 before = rows;
        const Uint32 n = MyTrackerRecords::Read(entries, length, *this);
        if (n != rows - before || n > Uint32(length) / 12)
            std::abort();
        return n;
    }
    // Both texts lie wholly inside the block.
    void AddServer(const SMyTrackerServerEntry& e) override
    {
        for (CPstr text : {e.name, e.description})
            if (text < begin || text + 1 + text[0] > end)
                std::abort();
        ++rows;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const Uint32 piece = data[0] % 32 + 1;
    CMyTrackerReader reader;
    Rows rows;
    try {
        for (size_t at = 1; at < size && !reader.IsComplete();) {
            // as the listing task receives: into the reader's space, at most
            // what it offers, then Took
            Uint32 max = 0;
            Uint8* space = reader.Space(max);
            if (max == 0)
                std::abort();
            Uint32 n = Uint32(size - at < piece ? size - at : piece);
            n = n < max ? n : max;
            std::memcpy(space, data + at, n);
            at += n; // the rest of a longer piece comes next
            reader.Took(n, rows);
            if (reader.GetState() != CMyTrackerReader::kReplyHeader)
                FuzzReached();
        }
    } catch (const SError&) {
    }
    if (reader.GetListed() != rows.rows)
        std::abort();
    if (reader.IsComplete() && reader.GetListed() < reader.GetAnnounced())
        std::abort();
    return 0;
}

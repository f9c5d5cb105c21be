// A resource file from outside: the map must be checked and every item load
// must stay inside the bytes.
#include "framework/base/UError.h"
#include "framework/base/URez.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SRezMemory memory{data, Uint32(size)};
    SRezFile* file = nullptr;
    try {
        file = URez::NewFromMemory(&memory);
        FuzzReached();
    } catch (const SError&) {
        return 0;
    }
    for (const SRezTypeEntry& t : file->types) {
        for (const SRezItem& item : t.table->items) {
            try {
                SHandle h = URez::GetItem(file, t.type, item.id, false);
                if (UMemory::GetHandleSize(h) != ((item.size && item.offset) ? item.size : 0))
                    __builtin_trap();
                URez::ReleaseItem(file, t.type, item.id);
            } catch (const SError&) {
            }
        }
    }
    URez::Dispose(file);
    return 0;
}

// A resource file from outside: the map must be checked and every item load
// must stay inside the bytes. Then, with the file in the search chain, the
// readers of the items the program loads from it: every 'CURS' cursor as a
// cursor is set, every 'MSGB' alert's words.
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "client/app/MyAlertLayout.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UCursor.h"
#include "fuzz/FuzzReached.h"
#include "tests/support/OffscreenScreen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static OffscreenScreen screen; // a cursor is set on a display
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
    URez::AddToSearchChain(file);
    for (const SRezTypeEntry& t : file->types) {
        for (const SRezItem& item : t.table->items) {
            try {
                if (t.type == kCursorType) {
                    UCursor::Set(Int16(item.id));
                    UCursor::Set(0); // the next input sets its cursor again
                } else if (t.type == kAlertLayoutType) {
                    Uint8 title[256], message[256];
                    MyAlertLayout::GetText(Int16(item.id), "guest"_pstr, title, message);
                }
            } catch (const SError&) {
            }
        }
    }
    URez::Dispose(file);
    return 0;
}

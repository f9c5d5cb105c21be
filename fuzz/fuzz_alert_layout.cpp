// An 'MSGB' alert layout as the alert reads it: the record, the message
// formatted with an argument, and the window's layout; and its words as the
// client reads them when it shows the alert as text. Byte 0 picks the
// message's measured height; the layout starts at byte 1.
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/ui/UAlert.h"
#include "client/app/MyAlertLayout.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Within(const Uint8* begin, const Uint8* end, const void* p, Uint32 length)
{
    const Uint8* b = static_cast<const Uint8*>(p);
    if (b < begin || b > end || length > Uint32(end - b))
        std::abort();
}

void Inside(const SRect& r, const SRect& content)
{
    if (r.IsEmpty() || r.right > content.right || r.bottom > content.bottom || r.top < 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Uint8* layout = data + 1;
    const Uint32 layoutSize = Uint32(size - 1);
    // The words alone, as the client shows an alert without its window.
    Uint8 title[256], words[256];
    MyAlertLayout::ParseText(layout, layoutSize, "guest"_pstr, title, words);
    SAlertRecord record;
    if (!UAlert::ReadLayout(layout, layoutSize, record))
        return 0;
    FuzzReached();
    const Uint8* end = layout + layoutSize;
    if (record.title)
        Within(layout, end, record.title, Uint32(record.title[0]) + 1);
    if (record.message)
        Within(layout, end, record.message, record.messageLength);
    for (CPstr b : record.buttons)
        if (b)
            Within(layout, end, b, Uint32(b[0]) + 1);

    // As the alert fills its message: NUL-terminated, at most 255 bytes out.
    char format[256] = {};
    for (Uint32 i = 0; record.message && i < record.messageLength; ++i)
        format[i] = static_cast<const char*>(record.message)[i];
    static constexpr CPstr kArgument = "guest"_pstr;
    Uint8 message[256];
    message[0] = Uint8(UText::Format(message + 1, 255, format, kArgument));
    record.message = message + 1;
    record.messageLength = message[0];

    SAlertLayout l;
    try {
        UAlert::GetLayout(record, Int32(data[0]) * 4, l);
    } catch (const SError&) {
        if (record.messageLength || record.pictureID)
            std::abort(); // only nothing to show may fail
        return 0;
    }
    if (l.buttonCount < 1 || l.buttonCount > 3 || l.cancel > l.buttonCount || l.content.bottom > 200)
        std::abort();
    Inside(l.area, l.content);
    Inside(l.buttons[0], l.content);
    for (Uint32 i = 0; i < l.buttonCount; ++i)
        if (!l.titles[i] || l.titles[i][0] == 0)
            std::abort();
    return 0;
}

// Selection text from other programs: one reply or INCR pieces cut anywhere,
// then decoded (UTF-8 or Latin-1 to Mac Roman, line ends to CR). Byte 0: bit
// 0 INCR, bit 1 Latin-1, bits 2-3 the format of the pieces (8 unless 1, 2, 3
// give 16, 32, 0). Then pieces, each a length byte and that many bytes.
#include "framework/ui/UClipboardText.h"
#include "fuzz/FuzzReached.h"
#include "platform/display_properties.h"

#include <cstddef>
#include <cstdint>

using namespace platform::display;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool incr = data[0] & 1;
    const bool latin1 = data[0] & 2;
    static const int kFormats[] = {8, 16, 32, 0};
    const int format = kFormats[(data[0] >> 2) & 3];
    std::size_t at = 1;
    auto piece = [&](PropertyData& p) {
        const std::size_t n = at < size ? data[at++] : 0;
        const std::size_t take = n < size - at ? n : size - at;
        p.format = format;
        p.bytes = data + at;
        p.size = take;
        p.items = format == 8 ? take : take / 8;
        at += take;
    };
    IncomingText text;
    PropertyData first;
    piece(first);
    if (incr) {
        // INCR announces its size in one format-32 item.
        first.format = 32;
        first.items = first.size / 8;
    }
    auto step = text.Begin(incr, first);
    while (step == IncomingText::Step::More && at < size) {
        PropertyData p;
        piece(p);
        step = text.Piece(p);
    }
    if (step != IncomingText::Step::Done)
        return 0;
    FuzzReached();
    SelectionText got{latin1 ? SelectionText::Encoding::Latin1 : SelectionText::Encoding::UTF8, text.Take()};
    const std::string macRoman = UClipboardText::FromDesktop(got);
    for (char c : macRoman)
        if (c == '\n')
            __builtin_trap(); // no LF survives the line-end rule
    UClipboardText::ToUTF8(macRoman);
    UClipboardText::ToLatin1(macRoman);
    return 0;
}

/*
 * Translates text between the library's UTF-16 and the host's UTF-8, joining and splitting
 * surrogate pairs on the way.
 */
#include "streaming/library/HostText.h"

#include "framework/base/UMacRoman.h"

namespace Orvix {

bool ToHostText(const CString& text, std::string& out)
{
    out.clear();
    const std::u16string& u = text.Units();
    for (std::size_t i = 0; i < u.size(); i++) {
        std::uint32_t c = u[i];
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The bound is tested before the next unit is read. On a false return, out may already
            // hold the text before the bad unit.
            if (i + 1 >= u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF)
                return false;
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the second
            // half.
            c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        UMacRoman::EncodeUTF8(c, out);
    }
    return true;
}

CString FromHostText(const std::string& text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // The loop has no step of its own, so the decoder must move i forward.
        char32_t c = UMacRoman::DecodeUTF8(text, i);
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return CString(std::move(out));
}

} // namespace Orvix

#include "streaming/library/HostText.h"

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
            if (i + 1 >= u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

CString FromHostText(const std::string& text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint8_t b = std::uint8_t(text[i]);
        std::uint32_t c = 0xFFFD;
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 1) {
            c = b;
        } else if (len > 1 && i + len <= text.size()) {
            std::uint32_t v = b & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; k++) {
                std::uint8_t t = std::uint8_t(text[i + k]);
                ok = ok && (t >> 6) == 2;
                v = (v << 6) | (t & 0x3F);
            }
            static const std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                c = v;
            else
                len = 1;
        } else {
            len = 1;
        }
        i += len;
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

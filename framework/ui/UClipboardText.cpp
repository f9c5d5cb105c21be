/*
 * Converts selection text in both directions. Every path cuts the text at its first NUL before
 * mapping characters. Incoming text becomes Mac Roman first and gets its CR line ends last;
 * outgoing text has CR replaced while each character is mapped.
 */
#include "framework/ui/UClipboardText.h"

#include "framework/base/UMacRoman.h"

namespace {

// CR LF and a lone LF become CR; a lone CR stays.
std::string LineEndsIn(const std::string& text)
{
    // For example "a\r\nb\nc\r" becomes "a\rb\rc\r".
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the LF that follows writes the CR
        out.push_back(c == '\n' ? '\r' : c);
    }
    return out;
}

// Returns a view into the caller's bytes, not a copy, so it must not outlive them.
std::string_view UpToNul(std::string_view text)
{
    const auto nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

} // namespace

std::string UClipboardText::FromDesktop(const platform::display::SelectionText& text)
{
    const std::string_view bytes = UpToNul(text.bytes);
    std::string macRoman;
    if (text.encoding == platform::display::SelectionText::Encoding::UTF8) {
        macRoman = UMacRoman::FromUTF8(bytes);
    } else {
        macRoman.reserve(bytes.size());
        // Latin-1 bytes equal the first 256 Unicode code points, so each can be looked up
        // directly. The result of FromUnicode is not checked; b starts as the replacement for
        // characters without a mapping.
        for (unsigned char c : bytes) {
            Uint8 b = kMacRomanReplacement;
            UMacRoman::FromUnicode(char32_t(c), b);
            macRoman.push_back(char(b));
        }
    }
    return LineEndsIn(macRoman);
}

std::string UClipboardText::ToUTF8(std::string_view macRoman)
{
    macRoman = UpToNul(macRoman);
    std::string out;
    out.reserve(macRoman.size());
    for (unsigned char c : macRoman)
        UMacRoman::EncodeUTF8(c == '\r' ? U'\n' : UMacRoman::ToUnicode(c), out);
    return out;
}

std::string UClipboardText::ToLatin1(std::string_view macRoman)
{
    macRoman = UpToNul(macRoman);
    std::string out;
    out.reserve(macRoman.size());
    for (unsigned char c : macRoman) {
        const char32_t u = c == '\r' ? U'\n' : UMacRoman::ToUnicode(c);
        // For example 0x8E (é) is U+00E9 and goes out as 0xE9, while 0xA5 (the bullet) is U+2022
        // and becomes '?'.
        out.push_back(u <= 0xFF ? char(u) : '?');
    }
    return out;
}

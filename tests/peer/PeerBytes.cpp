/*
 * Turns bytes into readable hex and text into complemented bytes.
 */
#include "tests/peer/PeerBytes.h"

namespace peer {

std::string Hex(const Bytes& b, std::size_t max)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < b.size() && i < max; ++i) {
        if (i)
            out += ' ';
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    // Marks a cut dump: three bytes with max 2 give "12 AB ...".
    if (b.size() > max)
        out += " ...";
    return out;
}

// Applying it twice restores the text.
Bytes Complement(std::string_view text)
{
    Bytes out;
    for (char c : text)
        out.push_back(std::uint8_t(~std::uint8_t(c)));
    return out;
}

} // namespace peer

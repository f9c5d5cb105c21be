// Decoding and encoding in both code pages: the first byte picks the code
// page and the replacement, the rest is decoded as 8-bit text and encoded
// again as UTF-16 units. Lengths are kept; a unit without a byte becomes the
// replacement; a byte with a character comes back as itself.
#include "FuzzReached.h"

#include "streaming/library/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t page = (data[0] & 1) ? Orvix::kCodePageMacRoman : Orvix::kCodePageWindows;
    const std::uint8_t replacement = std::uint8_t(data[0] | 0x80);
    const std::uint8_t* text = data + 1;
    const std::uint32_t n = std::uint32_t(size - 1);

    Orvix::CString decoded = Orvix::DecodeText(text, n, page);
    Check(decoded.Length() == n);
    for (std::uint32_t i = 0; i < n; i++)
        if (text[i] >= 0x80) {
            FuzzReached(); // a byte the code page translates
            break;
        }
    std::unique_ptr<char[]> back(Orvix::EncodeText(decoded, page, true, replacement));
    for (std::uint32_t i = 0; i < n; i++) {
        auto b = std::uint8_t(back[i]);
        if (text[i] < 0x80 || decoded[i] >= 0x80)
            Check(b == text[i]);
        else if (decoded[i] != 0) // a Mac byte that stands for a plain character
            Check(b == decoded[i]);
    }
    Check(back[n] == '\0');

    // the same bytes as UTF-16 units
    std::u16string units;
    for (std::uint32_t i = 0; i + 1 < n; i += 2)
        units += char16_t(text[i] << 8 | text[i + 1]);
    Orvix::CString wide(units);
    std::unique_ptr<std::uint8_t[]> counted(Orvix::EncodePText(wide, page, true, replacement));
    const std::uint32_t kept = wide.Length() < 255 ? wide.Length() : 255;
    Check(counted[0] == kept);
    for (std::uint32_t i = 0; i < kept; i++) {
        std::uint8_t b = counted[i + 1];
        char16_t u = wide[i];
        std::uint8_t found = 0;
        if (u < 0x80)
            Check(b == u);
        else if (Orvix::FindCodePageByte(u, page, found))
            Check(b == found && Orvix::DecodeText(&found, 1, page)[0] == u);
        else
            Check(b == replacement);
    }
    return 0;
}

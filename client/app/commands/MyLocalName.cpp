#include "client/app/commands/MyLocalName.h"

#include "framework/base/UFileSys.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"

namespace {

// An extension longer than this is part of the name: cut like the rest.
constexpr Uint32 kExtensionMax = 32;

Uint32 CharBytes(Uint8 c)
{
    const char32_t u = UMacRoman::ToUnicode(c);
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

// Where the extension starts (its '.'), or length when there is none.
Uint32 ExtensionStart(const Uint8* text, Uint32 length)
{
    for (Uint32 i = length; i > 1; i--)
        if (text[i - 1] == '.')
            return length - (i - 1) <= kExtensionMax ? i - 1 : length;
    return length;
}

// stem + middle + extension, the stem cut from its end until the whole fits.
void Fit(const Uint8* stem, Uint32 stemLength, CPstr middle, const Uint8* ext, Uint32 extLength, Pstr out)
{
    const Uint32 middleLength = middle ? middle[0] : 0;
    Uint32 fixed = middle ? MyLocalName::HostLength(middle + 1, middleLength) : 0;
    fixed += MyLocalName::HostLength(ext, extLength);
    Uint32 stemHost = MyLocalName::HostLength(stem, stemLength);
    // A stem of one character always stays, so the name is never empty.
    while (stemLength > 1 && (stemHost + fixed > MyLocalName::kNameMax
                              || stemLength + middleLength + extLength > MyLocalName::kNameMax)) {
        stemHost -= CharBytes(stem[stemLength - 1]);
        stemLength--;
    }
    Uint32 n = 0;
    auto add = [&](const Uint8* p, Uint32 count) {
        for (Uint32 i = 0; i < count; i++) {
            if (n + 1 > MyLocalName::kNameMax || MyLocalName::HostLength(out + 1, n) + CharBytes(p[i]) > MyLocalName::kNameMax)
                return;
            out[1 + n++] = p[i];
        }
    };
    add(stem, stemLength);
    if (middle)
        add(middle + 1, middleLength);
    add(ext, extLength);
    out[0] = Uint8(n);
}

} // namespace

namespace MyLocalName {

Uint32 HostLength(const Uint8* text, Uint32 length)
{
    Uint32 n = 0;
    for (Uint32 i = 0; i < length; i++)
        n += CharBytes(text[i]);
    return n;
}

void FromServerName(CPstr serverName, Pstr out)
{
    out[0] = 0;
    if (!serverName || serverName[0] == 0)
        return;
    Uint8 name[256];
    UMemory::Copy(name, serverName, Uint32(serverName[0]) + 1);
    Uint32 length = UFileSys::MakeValidName(name + 1, name[0]);
    if (length > 4 && UText::CompareNoCaseN(name + 1 + length - 4, ".lnk", 4) == 0)
        length -= 4;
    const Uint32 ext = ExtensionStart(name + 1, length);
    Fit(name + 1, ext, nullptr, name + 1 + ext, length - ext, out);
}

void Numbered(CPstr name, Uint32 n, Pstr out)
{
    Uint8 middle[16];
    UText::FormatPString(middle, sizeof(middle), " %lu", n);
    const Uint32 ext = ExtensionStart(name + 1, name[0]);
    Fit(name + 1, ext, middle, name + 1 + ext, name[0] - ext, out);
}

} // namespace MyLocalName

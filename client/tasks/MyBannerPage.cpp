/*
 * Pulls a banner out of an HTML page: the first picture's address, the link around it and its
 * alternative text. Scan searches the raw bytes within short limits instead of parsing tags, and
 * ResolveLink turns the link into a full address using that of the page. Results are Pascal
 * strings of at most 255 bytes.
 */
#include "client/tasks/MyBannerPage.h"

#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UTransport.h"

#include <cstring>

namespace {

// The first place of pattern lying wholly inside [from, to), or null.
const Uint8* Find(const char* pattern, const Uint8* from, const Uint8* to)
{
    Uint32 n = Uint32(std::strlen(pattern));
    if (to <= from || Uint32(to - from) < n)
        return nullptr;
    return static_cast<const Uint8*>(UText::SearchNoCase(pattern, n, from, Uint32(to - from)));
}

const Uint8* FindByte(Uint8 byte, const Uint8* from, const Uint8* to)
{
    for (const Uint8* p = from; p < to; ++p)
        if (*p == byte)
            return p;
    return nullptr;
}

const Uint8* Limit(const Uint8* p, Uint32 n, const Uint8* end)
{
    // Compares with the bytes left before adding, so the result does not pass the end of the page.
    return Uint32(end - p) < n ? end : p + n;
}

void SetPstr(Uint8 (&out)[256], const void* data, Uint32 n)
{
    if (n > 255)
        n = 255;
    UMemory::Copy(out + 1, data, n);
    out[0] = Uint8(n);
}

bool StartsNoCase(const Uint8* text, Uint32 length, const char* prefix)
{
    Uint32 n = Uint32(std::strlen(prefix));
    return length > n && UText::CompareNoCaseN(text, prefix, n) == 0;
}

} // namespace

// True as soon as the picture has an address. Link and text are optional and stay empty when not
// found.
bool MyBannerPage::Scan(const Uint8* page, Uint32 length, const Uint8* currentUrl, Uint8 (&pictureUrl)[256],
                        Uint8 (&linkUrl)[256], Uint8 (&linkText)[256])
{
    pictureUrl[0] = linkUrl[0] = linkText[0] = 0;
    const Uint8* end = page + length;
    const Uint8* img = Find("<img", page, end);
    if (!img)
        return false;
    const Uint8* afterImg = img + 4;
    const Uint8* src = Find("src=\"", afterImg, Limit(afterImg, 256, end));
    if (!src)
        return false;
    const Uint8* value = src + 5;
    // The closing quote must lie within 255 bytes, so the address has at most 254 and is not cut.
    const Uint8* close = FindByte('"', value, Limit(value, 255, end));
    if (!close)
        return false;
    SetPstr(pictureUrl, value, Uint32(close - value));

    // The link: the tag right before the picture's must be the "<a".
    const Uint8* regionStart = page;
    // Walks back to the nearest "<" before the picture. In <a href="x"><img that is the link; in
    // <a href="x"><b><img it is the <b, and no link is taken.
    for (const Uint8* p = img; p > page;) {
        --p;
        if (*p == '<') {
            regionStart = p;
            break;
        }
    }
    if (const Uint8* a = Find("<a", regionStart, img)) {
        if (const Uint8* href = Find("href=\"", a + 2, img)) {
            const Uint8* v = href + 6;
            if (const Uint8* q = FindByte('"', v, Limit(v, 255, img))) {
                SetPstr(linkUrl, v, Uint32(q - v));
                ResolveLink(linkUrl, currentUrl);
            }
        }
    }

    // The whole alt=" has to lie within 25 bytes, counted from the quote that closes the picture's
    // address.
    if (const Uint8* alt = Find("alt=\"", close, Limit(close, 25, end))) {
        const Uint8* v = alt + 5;
        if (const Uint8* q = FindByte('"', v, Limit(v, 255, end)))
            SetPstr(linkText, v, Uint32(q - v));
    }
    return true;
}

void MyBannerPage::ResolveLink(Uint8 (&linkUrl)[256], const Uint8* currentUrl)
{
    Uint8 link[256];
    link[0] = Uint8(UTransport::CopyFirstWord(kAddressTypeText, linkUrl + 1, linkUrl[0], link + 1, 255));
    const Uint8* l = link + 1;
    Uint32 ln = link[0];
    // https is as absolute as http; without it such a link would be glued
    // onto the page's address.
    if (StartsNoCase(l, ln, "http://") || StartsNoCase(l, ln, "https://") || StartsNoCase(l, ln, "mailto:")
        || StartsNoCase(l, ln, "mirolan:")) {
        UMemory::Copy(linkUrl, link, ln + 1);
        return;
    }
    const Uint8* cur = currentUrl + 1;
    Uint32 cn = currentUrl[0];
    if (cn < 7 || std::memcmp(cur, "http://", 7) != 0) {
        linkUrl[0] = 0;
        return;
    }
    auto lastSlash = [](const Uint8* text, Uint32 n) -> Int32 {
        for (Uint32 i = n; i > 0; --i)
            if (text[i - 1] == '/')
                return Int32(i - 1);
        return -1;
    };
    Uint32 baseLength = cn;
    Int32 slash = lastSlash(cur, cn);
    if (slash > 6)
        baseLength = Uint32(slash);
    bool rooted = ln >= 1 && l[0] == '/';
    bool up = ln >= 3 && std::memcmp(l, "../", 3) == 0;
    if (rooted || up) {
        Int32 s = lastSlash(cur, baseLength);
        if (s > 6)
            baseLength = Uint32(s);
    }
    // Room for the longest case: 255 bytes of base, a slash and 255 of link make 511. SetPstr then
    // cuts the result to 255.
    Uint8 out[512];
    Uint32 n = UMemory::Copy(out, cur, baseLength);
    if (rooted) {
        n += UMemory::Copy(out + n, l, ln);
    } else if (up) {
        // Skips only the two dots, so the link's own slash joins it to the base.
        n += UMemory::Copy(out + n, l + 2, ln - 2);
    } else {
        out[n++] = '/';
        n += UMemory::Copy(out + n, l, ln);
    }
    SetPstr(linkUrl, out, n);
}

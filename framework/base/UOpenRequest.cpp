#include "framework/base/UOpenRequest.h"

#include "framework/base/UFileSys.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool IsSchemeChar(Uint8 c, bool first)
{
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

int HexValue(Uint8 c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path of "file:///p" or "file://localhost/p", percent escapes
// decoded; false for any other text.
bool FileURLToPath(const Uint8* text, Uint32 length, std::string& outPath)
{
    std::string s(reinterpret_cast<const char*>(text), length);
    std::string rest;
    auto startsNoCase = [&](const char* prefix) {
        std::size_t n = std::strlen(prefix);
        if (s.size() < n)
            return false;
        for (std::size_t i = 0; i < n; i++)
            if (std::tolower(Uint8(s[i])) != prefix[i])
                return false;
        return true;
    };
    if (startsNoCase("file:///"))
        rest = s.substr(7);
    else if (startsNoCase("file://localhost/"))
        rest = s.substr(16);
    else
        return false;
    outPath.clear();
    for (std::size_t i = 0; i < rest.size(); i++) {
        if (rest[i] == '%' && i + 2 < rest.size() + 0 && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            char c = char(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            if (c == 0)
                return false;
            outPath += c;
            i += 2;
        } else {
            outPath += rest[i];
        }
    }
    return true;
}

// One item: a URL is handed on, anything else names a file.
SFileRef* TakeItem(const Uint8* item, Uint32 length, TOpenURLProc openURL, void* context)
{
    if (length == 0)
        return nullptr;
    if (UOpenRequest::IsURL(item, length)) {
        std::string path;
        if (FileURLToPath(item, length, path))
            return path.empty() ? nullptr : UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
        if (openURL)
            openURL(item, length, context);
        return nullptr;
    }
    return UFileSys::NewRefFromPath(item, length);
}

} // namespace

bool UOpenRequest::IsURL(const void* text, Uint32 length)
{
    const Uint8* p = static_cast<const Uint8*>(text);
    if (!p || length == 0 || !IsSchemeChar(p[0], true))
        return false;
    Uint32 colon = 1;
    while (colon < length && p[colon] != ':') {
        if (!IsSchemeChar(p[colon], false))
            return false;
        colon++;
    }
    if (colon >= length || length - colon - 1 < 2)
        return false;
    return p[colon + 1] != '\\';
}

SFileRef* UOpenRequest::Next(const void* text, Uint32 length, Uint32& ioPosition, TOpenURLProc openURL, void* context)
{
    const Uint8* t = static_cast<const Uint8*>(text);
    if (!t) {
        ioPosition = length;
        return nullptr;
    }
    while (ioPosition < length) {
        const Uint8* rest = t + ioPosition;
        Uint32 restLength = length - ioPosition;
        const void* first = std::memchr(rest, ':', restLength);
        bool atMostOneColon = !first || !std::memchr(static_cast<const Uint8*>(first) + 1, ':',
                                                     restLength - Uint32(static_cast<const Uint8*>(first) - rest) - 1);
        if (ioPosition == 0 && atMostOneColon) {
            // the whole line is one item, blanks and all
            const Uint8* item = rest;
            Uint32 n = restLength;
            if (n && item[0] == '"') {
                item++;
                n--;
            }
            if (n && item[n - 1] == '"')
                n--;
            ioPosition = length;
            return TakeItem(item, n, openURL, context);
        }
        const void* blank = std::memchr(rest, ' ', restLength);
        Uint32 n = blank ? Uint32(static_cast<const Uint8*>(blank) - rest) : restLength;
        ioPosition += n + (blank ? 1 : 0);
        if (ioPosition > length)
            ioPosition = length;
        if (SFileRef* ref = TakeItem(rest, n, openURL, context))
            return ref;
    }
    return nullptr;
}

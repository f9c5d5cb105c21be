/*
 * Splits the text at each CR and remembers what follows the account marker, then returns it only
 * if that marker began exactly one line and the address marker begins the next.
 */
#include "client/windows/chat/MyAccountLogin.h"

#include "framework/base/UMemory.h"

#include <cstring>

namespace {

constexpr char kAccount[] = "Account:    ";
constexpr char kAddress[] = "Address:    ";
// Both markers are exactly this long, so one length serves both comparisons.
constexpr Uint32 kMarkerLength = 12;

bool BeginsWith(const Uint8* p, Uint32 left, const char* marker)
{
    // The length test comes first so that memcmp never reads past the text.
    return left >= kMarkerLength && std::memcmp(p, marker, kMarkerLength) == 0;
}

} // namespace

namespace MyAccountLogin {

Uint32 Find(const Uint8* text, Uint32 length, Uint8* out, Uint32 max)
{
    if (!text)
        return 0;
    const Uint8* login = nullptr;
    Uint32 loginLength = 0;
    bool followedByAddress = false;
    Uint32 lines = 0;
    for (Uint32 start = 0; start <= length;) {
        Uint32 end = start;
        while (end < length && text[end] != '\r')
            ++end;
        if (BeginsWith(text + start, end - start, kAccount)) {
            if (++lines > 1)
                return 0;
            login = text + start + kMarkerLength;
            loginLength = end - start - kMarkerLength;
            // Testing end first keeps length - end - 1 from wrapping when the account line is the
            // last one.
            followedByAddress = end < length && BeginsWith(text + end + 1, length - end - 1, kAddress);
        }
        start = end + 1;
    }
    if (!login || !followedByAddress || loginLength == 0)
        return 0;
    const Uint32 n = loginLength > max ? max : loginLength;
    UMemory::Copy(out, login, n);
    return n;
}

} // namespace MyAccountLogin

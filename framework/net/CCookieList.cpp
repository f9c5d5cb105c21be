/*
 * Keeps cookies as heap objects in one list that owns them, turns Set-Cookie values into entries,
 * builds the Cookie line for a request and moves the list to and from a file. AddFromHeader checks
 * and completes a cookie before Add either merges it into an equal one or appends it.
 * MakeCookieLine walks the list through Next, which also deletes what has expired, so building a
 * line can shrink the list. Write and Read convert between the list and bytes, and Save and Load
 * wrap them with the file handling. List indexes start at 1, and a time with year 0 stands for a
 * cookie without an expiry, which stays in memory but is not written.
 */
#include "framework/net/CCookieList.h"

#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UHttpText.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>

using namespace UHttpText;

CCookieList gCookieList;

namespace {

// The index plus 1 is the weekday number, 1 for Monday, and the first three letters serve as the
// short form.
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The month must be 1 to 12, as it indexes the table directly; both callers make sure of that
// first.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && UDateTime::IsLeapYear(0, year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d)
{
    // The year is counted from March, so that a leap day falls at its end. 1970-01-01 becomes year
    // 1969 with era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, which the
    // last line takes off to give 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to land in the
    // era below.
    const Int64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // For March and later the -3 is added to an unsigned value and wraps to the right result:
    // March gives 0, January 10, February 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + Int64(doe) - 719468;
}

// The list takes the cookie, or it is disposed when the list cannot grow.
void AddOwned(CPtrList& list, SCookie* cookie)
{
    try {
        list.AddItem(cookie);
    } catch (...) {
        delete cookie;
        throw;
    }
}

// A decimal number of 1 to 4 digits covering the whole text.
bool ReadNumber(const Uint8* text, Uint32 length, int& out)
{
    // Four digits keep the result at 9999 or less, so the sum cannot overflow. When a later byte
    // is no digit, out already holds part of the number and must not be used.
    if (length == 0 || length > 4)
        return false;
    out = 0;
    for (Uint32 i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// Bytes a cookie may carry into a request header: no controls, no DEL.
bool IsHeaderSafe(const Uint8* text, Uint32 length)
{
    // Refusing CR and LF matters most: the text is copied unchanged into the Cookie line, where
    // they would end the header early. Bytes from 0x80 up pass.
    for (Uint32 i = 0; i < length; ++i)
        if (text[i] < 0x20 || text[i] == 0x7F)
            return false;
    return true;
}

bool IsDomainText(const std::string& s)
{
    // The limit of 255 matches the one-byte domain length in the file.
    if (s.empty() || s.size() > 255)
        return false;
    for (char c : s) {
        // The cast keeps bytes above 0x7F from comparing as negative numbers, which would make
        // them look like controls.
        Uint8 b = Uint8(c);
        if (b <= 0x20 || b == 0x7F || b == ';' || b == ',' || b == '/')
            return false;
    }
    return true;
}

// Judged by shape alone: a colon, or nothing but digits and exactly three dots. The values between
// the dots are not looked at.
bool IsIPAddress(const std::string& host)
{
    if (host.find(':') != std::string::npos)
        return true; // IPv6
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::string LowerText(const Uint8* text, Uint32 length)
{
    std::string s(reinterpret_cast<const char*>(text), length);
    for (char& c : s)
        c = char(Lower(Uint8(c)));
    return s;
}

// Without a '=' the whole text counts as the name.
Uint32 NameLength(const std::string& text)
{
    size_t eq = text.find('=');
    return eq == std::string::npos ? Uint32(text.size()) : Uint32(eq);
}

// High byte first, whatever the byte order of the machine: PutWord of 0x0102 appends 01 02.
// GetWord and GetLong are the exact reverse and expect the caller to have checked that 2 or 4
// bytes are there.
void PutWord(std::vector<Uint8>& out, Uint32 v) { out.push_back(Uint8(v >> 8)); out.push_back(Uint8(v)); }
void PutLong(std::vector<Uint8>& out, Uint32 v) { PutWord(out, v >> 16); PutWord(out, v & 0xFFFF); }
Uint32 GetWord(const Uint8* p) { return Uint32(p[0]) << 8 | p[1]; }
Uint32 GetLong(const Uint8* p) { return GetWord(p) << 16 | GetWord(p + 2); }

} // namespace

CCookieList::~CCookieList()
{
    Clear();
}

void CCookieList::Clear()
{
    // The list holds bare pointers, so the cookies are deleted here before the entries are
    // dropped.
    for (Uint32 i = mList.GetCount(); i >= 1; --i)
        delete static_cast<SCookie*>(mList.GetItem(i));
    mList.Clear();
}

// Ownership passes in on every path: the cookie ends up in the list or is deleted, so the caller
// must not touch it afterwards, not even after true, since a merge deletes it too.
bool CCookieList::Add(SCookie* cookie)
{
    if (!cookie)
        return false;
    if (cookie->text.find('=') == std::string::npos) {
        delete cookie;
        return false;
    }
    Uint32 nameLength = NameLength(cookie->text);
    for (Uint32 i = 1; i <= mList.GetCount(); ++i) {
        SCookie* old = GetCookie(i);
        if (old->text.find('=') == std::string::npos)
            continue;
        // EqualNoCase gets both lengths, so "ab=1" and "abc=1" stay two cookies. The path is
        // compared without regard to case as well.
        if (EqualNoCase(old->domain.data(), Uint32(old->domain.size()), cookie->domain.data(), Uint32(cookie->domain.size()))
            && EqualNoCase(old->path.data(), Uint32(old->path.size()), cookie->path.data(), Uint32(cookie->path.size()))
            && EqualNoCase(old->text.data(), NameLength(old->text), cookie->text.data(), nameLength)) {
            // The old object stays where it is and takes over the contents. Its place in the list,
            // and with it its turn to be pushed out, does not change.
            old->text.swap(cookie->text);
            old->expiry = cookie->expiry;
            delete cookie;
            return true;
        }
    }
    // Room is made before the append, so the count does not pass the limit. New cookies go to the
    // end, which makes entry 1 the oldest.
    if (mList.GetCount() >= kMaxCookies)
        delete static_cast<SCookie*>(mList.RemoveItemAt(1));
    AddOwned(mList, cookie);
    return true;
}

// ioIndex is the position of the cookie given last. It must be passed back unchanged, and the list
// should not be altered otherwise during a walk.
bool CCookieList::Next(SCookie*& outCookie, Uint32& ioIndex)
{
    for (;;) {
        ++ioIndex;
        if (ioIndex > mList.GetCount())
            return false;
        SCookie* cookie = GetCookie(ioIndex);
        if (IsExpired(cookie->expiry)) {
            delete static_cast<SCookie*>(mList.RemoveItemAt(ioIndex));
            // Removal moves the following cookies down by one. After dropping entry 2, the former
            // entry 3 is the new 2; stepping back to 1 lets the next increment reach it instead of
            // skipping it.
            --ioIndex;
            continue;
        }
        outCookie = cookie;
        return true;
    }
}

// Domain-matching on label boundaries: a host-only cookie needs the same
// host; ".example.org" takes example.org and every name ending in
// ".example.org".
bool CCookieList::DomainMatches(const std::string& cookieDomain, const Uint8* host, Uint32 hostLength)
{
    if (cookieDomain.empty())
        return false;
    if (cookieDomain[0] != '.')
        return EqualNoCase(cookieDomain.data(), Uint32(cookieDomain.size()), host, hostLength);
    Uint32 n = Uint32(cookieDomain.size());
    // The domain without its dot is compared first, so ".example.org" also takes the bare host
    // "example.org".
    if (EqualNoCase(cookieDomain.data() + 1, n - 1, host, hostLength))
        return true;
    return hostLength > n && EqualNoCase(cookieDomain.data(), n, host + hostLength - n, n);
}

bool CCookieList::AddFromHeader(const Uint8* value, Uint32 length, const Uint8* host, Uint32 hostLength,
                                const Uint8* path, Uint32 pathLength)
{
    // The first ';' ends the name=value pair, and what follows is attributes. "a=1; Path=/x" gives
    // a pair of 3 bytes.
    Int32 semicolon = FindByte(value, length, ';');
    Uint32 pairLength = semicolon < 0 ? length : Uint32(semicolon);
    // Read applies the same limits to the text, so a pair accepted here is not turned away when it
    // comes back from the file.
    if (pairLength == 0 || pairLength > kMaxTextLength || FindByte(value, pairLength, '=') < 0
        || !IsHeaderSafe(value, pairLength))
        return false;

    std::string requestHost = LowerText(host, hostLength);
    // "example.org." and "example.org" name the same host, so trailing dots go before any
    // comparison. A host of dots alone ends up empty and is refused.
    while (!requestHost.empty() && requestHost.back() == '.')
        requestHost.pop_back();
    if (requestHost.empty())
        return false;

    std::string domainAttribute, pathAttribute;
    bool hasDomain = false, hasPath = false;
    // Starts with year 0, no expiry. A repeated attribute overwrites the earlier one, so the last
    // Domain or Path counts.
    SCookieTime expiry;
    // attributes: "; name=value" each, blanks around them ignored
    Uint32 i = pairLength;
    while (i < length) {
        // On entry i is at a ';'. For "a=1; Path=/x" it goes from 3 to 4, end is 12, the trimmed
        // name runs from 5 to 9 and the value starts at 10. Setting i to end puts it on the next
        // ';' or stops the loop.
        ++i; // the ';'
        Int32 next = FindByte(value + i, length - i, ';');
        Uint32 end = next < 0 ? length : i + Uint32(next);
        Uint32 a = i, b = end;
        while (a < b && (value[a] == ' ' || value[a] == '\t'))
            ++a;
        while (b > a && (value[b - 1] == ' ' || value[b - 1] == '\t'))
            --b;
        // An attribute without '=' gets the whole piece as its name and an empty value, which is
        // how a bare "Secure" is recognised.
        Int32 eq = FindByte(value + a, b - a, '=');
        Uint32 nameEnd = eq < 0 ? b : a + Uint32(eq);
        Uint32 v = eq < 0 ? b : nameEnd + 1;
        while (nameEnd > a && value[nameEnd - 1] == ' ')
            --nameEnd;
        while (v < b && value[v] == ' ')
            ++v;
        const Uint8* name = value + a;
        Uint32 nameLength = nameEnd - a;
        if (EqualNoCase(name, nameLength, "secure", 6))
            return false; // never sent over this client's plain connections
        if (EqualNoCase(name, nameLength, "expires", 7)) {
            // A date that does not parse turns the cookie into one without expiry. A value longer
            // than 63 bytes is passed over, and an expiry set by an earlier attribute stays.
            if (b - v <= 63 && !ParseExpires(value + v, b - v, expiry))
                expiry = SCookieTime();
        } else if (EqualNoCase(name, nameLength, "domain", 6)) {
            domainAttribute = LowerText(value + v, b - v > 255 ? 255 : b - v);
            hasDomain = true;
        } else if (EqualNoCase(name, nameLength, "path", 4)) {
            pathAttribute.assign(reinterpret_cast<const char*>(value + v), b - v > 255 ? 255 : b - v);
            hasPath = true;
        }
        i = end;
    }

    // From here the cookie belongs to this method, so each refusal below deletes it before
    // returning.
    auto cookie = new SCookie;
    cookie->text.assign(reinterpret_cast<const char*>(value), pairLength);
    cookie->expiry = expiry;

    // Domain: RFC 6265 5.3 steps 4 to 6, without a public suffix list.
    if (hasDomain && !domainAttribute.empty() && domainAttribute[0] == '.')
        domainAttribute.erase(0, 1);
    // An empty Domain, or one that was just a dot, counts as if it were not given: the cookie goes
    // back to this host only.
    if (!hasDomain || domainAttribute.empty()) {
        cookie->domain = requestHost;
    } else if (domainAttribute == requestHost && (IsIPAddress(requestHost) || requestHost.find('.') == std::string::npos)) {
        cookie->domain = requestHost; // a single label or an address: this host only
    } else if (domainAttribute.find('.') == std::string::npos || IsIPAddress(requestHost)) {
        // A single label such as "org" would cover far too many hosts, and an address has no hosts
        // under it, so any other Domain is refused in both cases.
        delete cookie;
        return false;
    } else {
        std::string dotted = "." + domainAttribute;
        if (!DomainMatches(dotted, reinterpret_cast<const Uint8*>(requestHost.data()), Uint32(requestHost.size()))) {
            delete cookie;
            return false;
        }
        cookie->domain = dotted;
    }
    // Runs on the final form, so the added dot counts: an attribute of 255 bytes becomes 256 here
    // and is refused.
    if (!IsDomainText(cookie->domain)) {
        delete cookie;
        return false;
    }
    // Without a Path attribute the request's own path, cut to 255 bytes, is the prefix later
    // requests must begin with.
    cookie->path = hasPath ? pathAttribute : std::string(reinterpret_cast<const char*>(path), pathLength > 255 ? 255 : pathLength);
    if (!IsHeaderSafe(reinterpret_cast<const Uint8*>(cookie->path.data()), Uint32(cookie->path.size()))) {
        delete cookie;
        return false;
    }
    return Add(cookie);
}

std::string CCookieList::MakeCookieLine(const Uint8* host, Uint32 hostLength, const Uint8* path, Uint32 pathLength)
{
    // The pointers stay valid during the walk, because Next deletes just the expired cookies it
    // does not hand out and does not come back to earlier positions.
    std::vector<SCookie*> matches;
    SCookie* cookie;
    Uint32 index = 0;
    while (Next(cookie, index)) {
        if (!DomainMatches(cookie->domain, host, hostLength))
            continue;
        Uint32 n = Uint32(cookie->path.size());
        // The cookie's path is a prefix compared without regard to case; an empty one matches any
        // request.
        if (pathLength >= n && EqualNoCase(cookie->path.data(), n, path, n))
            matches.push_back(cookie);
    }
    if (matches.empty())
        return std::string();
    // longer paths first; among equal ones the later in the list first
    std::reverse(matches.begin(), matches.end());
    // The sort must be stable to keep the reversed order among equal lengths. With A "/", B
    // "/docs" and C "/" in the list, the reversal gives C, B, A and the sort B, C, A.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const SCookie* a, const SCookie* b) { return a->path.size() > b->path.size(); });
    std::string line = "Cookie: ";
    for (size_t k = 0; k < matches.size(); ++k) {
        line += matches[k]->text;
        // The last cookie gets CR LF in place of the separator, so the result is one complete
        // header line.
        line += k + 1 < matches.size() ? "; " : "\r\n";
    }
    return line;
}

SCookieTime CCookieList::LocalNow()
{
    return UDateTime::FromCalendar(platform::clock::LocalNow());
}

// The first field that differs, from year down to second, decides. If all six are equal the cookie
// has expired, so the expiry second itself is already too late. The weekday plays no part.
bool CCookieList::IsExpiredAt(const SCookieTime& e, const SCookieTime& now)
{
    if (e.year == 0)
        return false;
    const Int16 a[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    const Int16 b[] = {e.year, e.month, e.day, e.hour, e.minute, e.second};
    for (int k = 0; k < 6; ++k)
        if (a[k] != b[k])
            return a[k] > b[k];
    return true;
}

bool CCookieList::IsExpired(const SCookieTime& expiry) const
{
    // Cookies without an expiry are answered before the clock is asked.
    if (expiry.year == 0)
        return false;
    // A procedure set with SetNowProc replaces the clock; it has to give local time, as the stored
    // expiry is local.
    return IsExpiredAt(expiry, mNowProc ? mNowProc() : LocalNow());
}

bool CCookieList::IsValidTime(const SCookieTime& t)
{
    // The month is tested before DaysInMonth uses it as an index, so the order matters. Year 0
    // fails, which is how Write leaves out cookies without expiry. The weekday is checked for its
    // range, not against the date.
    return t.year > 0 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month)
        && t.weekday >= 1 && t.weekday <= 7 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59
        && t.second >= 0 && t.second <= 59;
}

bool CCookieList::ParseExpires(const Uint8* text, Uint32 length, SCookieTime& out)
{
    // Cleared first, so that every failure below leaves the time without a value.
    out = SCookieTime();
    if (!text || length == 0)
        return false;
    Int32 comma = -1;
    for (Uint32 k = 0; k + 1 < length; ++k)
        if (text[k] == ',' && text[k + 1] == ' ') {
            comma = Int32(k);
            break;
        }
    if (comma < 0)
        return false;
    int weekday = 0;
    // Takes the full name or its first three letters. The weekday must be a known one but is not
    // compared with the date.
    for (int k = 0; k < 7 && !weekday; ++k)
        if (EqualNoCase(text, Uint32(comma), kDayNames[k], Uint32(std::strlen(kDayNames[k])))
            || EqualNoCase(text, Uint32(comma), kDayNames[k], 3))
            weekday = k + 1;
    if (!weekday)
        return false;

    // For "Wed, 09-Jun-2021 10:18:14 GMT" the comma is at 3, the day starts at 5, the month at 8,
    // the year at 12 and the hour at 17. Each step moves pos one past a separator that was found,
    // so pos stays within length and length - pos cannot wrap.
    Uint32 pos = Uint32(comma) + 2;
    // day and month end at '-' when the rest has one, else at a blank
    auto nextSeparator = [&](Uint32 from, Uint32& outEnd) {
        Int32 dash = FindByte(text + from, length - from, '-');
        Int32 blank = FindByte(text + from, length - from, ' ');
        Int32 at = dash >= 0 ? dash : blank;
        if (at < 0)
            return false;
        outEnd = from + Uint32(at);
        return true;
    };
    Uint32 end;
    int day, year, hour, minute, second;
    if (!nextSeparator(pos, end) || !ReadNumber(text + pos, end - pos, day) || day < 1 || day > 31)
        return false;
    pos = end + 1;
    // Three bytes must be there for the comparison below; longer names such as "June" are known by
    // their first three letters.
    if (!nextSeparator(pos, end) || end - pos < 3)
        return false;
    int month = 0;
    for (int k = 0; k < 12 && !month; ++k)
        if (EqualNoCase(text + pos, 3, kMonthNames[k], 3))
            month = k + 1;
    if (!month)
        return false;
    pos = end + 1;
    Int32 blank = FindByte(text + pos, length - pos, ' ');
    if (blank < 0 || !ReadNumber(text + pos, Uint32(blank), year))
        return false;
    // two-digit years as RFC 6265 reads them; earlier than 1601 is no date
    if (year <= 69)
        year += 2000;
    else if (year <= 99)
        year += 1900;
    if (year < 1601)
        return false;
    pos += Uint32(blank) + 1;
    Int32 colon = FindByte(text + pos, length - pos, ':');
    if (colon < 0 || !ReadNumber(text + pos, Uint32(colon), hour) || hour > 23)
        return false;
    pos += Uint32(colon) + 1;
    colon = FindByte(text + pos, length - pos, ':');
    if (colon < 0 || !ReadNumber(text + pos, Uint32(colon), minute) || minute > 59)
        return false;
    pos += Uint32(colon) + 1;
    // Text after " GMT" is ignored, and without it the date is refused, since the conversion below
    // reckons in UTC.
    Int32 gmt = FindNoCase(text + pos, length - pos, " GMT");
    if (gmt < 0 || !ReadNumber(text + pos, Uint32(gmt), second) || second > 59)
        return false;
    // Possible only now that month and year are known: 29 February 2021 passed the limit of 31 but
    // is refused here.
    if (day > DaysInMonth(year, month))
        return false;

    Int64 epoch = DaysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;
    platform::clock::CalendarTime local;
    // The time goes into 16-bit fields, hence the upper bound, and year 0 would read as no expiry.
    if (!platform::clock::ToLocal(epoch, local) || local.year < 1 || local.year > 32767)
        return false;
    out = UDateTime::FromCalendar(local);
    return true;
}

Uint32 CCookieList::Write(std::vector<Uint8>& out) const
{
    out.clear();
    PutWord(out, 1);
    // Holds the place of the count, which is known only after the loop and is then written into
    // bytes 2 to 5.
    PutLong(out, 0);
    Uint32 count = 0;
    for (Uint32 i = 1; i <= mList.GetCount(); ++i) {
        const SCookie* c = GetCookie(i);
        // Cookies without a valid expiry are not written and not counted, so the count matches the
        // records that follow.
        if (!IsValidTime(c->expiry))
            continue;
        // The length goes into a single byte, so the length and the bytes copied are cut to the
        // same 255.
        Uint32 d = Uint32(std::min<size_t>(c->domain.size(), 255));
        Uint32 p = Uint32(std::min<size_t>(c->path.size(), 255));
        PutLong(out, Uint32(c->text.size()));
        out.insert(out.end(), c->text.begin(), c->text.end());
        out.push_back(Uint8(d));
        out.insert(out.end(), c->domain.begin(), c->domain.begin() + d);
        out.push_back(Uint8(p));
        out.insert(out.end(), c->path.begin(), c->path.begin() + p);
        const SCookieTime& e = c->expiry;
        for (Int16 field : {e.year, e.month, e.day, e.hour, e.minute, e.second, e.weekday, Int16(0)})
            PutWord(out, Uint16(field));
        ++count;
    }
    out[2] = Uint8(count >> 24);
    out[3] = Uint8(count >> 16);
    out[4] = Uint8(count >> 8);
    out[5] = Uint8(count);
    return count;
}

// Every record is checked against what is left of the file; a record that
// is whole but unusable is skipped, a record cut short ends the reading.
bool CCookieList::Read(const Uint8* data, Uint32 size)
{
    // Six bytes are the version and the count; the size is tested before either is read.
    if (!data || size < 6 || GetWord(data) != 1)
        return false;
    Uint32 count = GetLong(data + 2);
    if (count == 0)
        return false;
    Uint32 pos = 6;
    // The count from the file merely bounds the loop, and no memory is set aside for it. Cookies
    // already in the list count toward the limit.
    for (Uint32 r = 0; r < count && mList.GetCount() < kMaxCookies; ++r) {
        // pos never passes size, so size - pos cannot wrap. Comparing lengths with what is left,
        // instead of adding them to pos, keeps a huge length from overflowing.
        if (size - pos < 4)
            break;
        Uint32 textLength = GetLong(data + pos);
        pos += 4;
        if (textLength > size - pos)
            break;
        const Uint8* text = data + pos;
        pos += textLength;
        // First the length byte itself must be there, then as many bytes as it says.
        if (size - pos < 1 || size - pos - 1 < data[pos])
            break;
        const Uint8* domain = data + pos + 1;
        Uint32 d = data[pos];
        pos += 1 + d;
        if (size - pos < 1 || size - pos - 1 < data[pos])
            break;
        const Uint8* path = data + pos + 1;
        Uint32 p = data[pos];
        pos += 1 + p;
        if (size - pos < 16)
            break;
        SCookieTime e;
        Int16* fields[] = {&e.year, &e.month, &e.day, &e.hour, &e.minute, &e.second, &e.weekday, &e.reserved};
        for (int k = 0; k < 8; ++k)
            *fields[k] = Int16(GetWord(data + pos + 2 * k));
        // pos is past the record before its contents are judged, so skipping an unusable one
        // leaves the reading at the next.
        pos += 16;
        e.reserved = 0;

        std::string domainText(reinterpret_cast<const char*>(domain), d);
        if (textLength == 0 || textLength > kMaxTextLength || FindByte(text, textLength, '=') < 0
            || !IsHeaderSafe(text, textLength) || !IsHeaderSafe(path, p) || !IsDomainText(domainText)
            || !IsValidTime(e))
            continue;
        auto cookie = new SCookie;
        cookie->text.assign(reinterpret_cast<const char*>(text), textLength);
        cookie->domain = LowerText(domain, d);
        cookie->path.assign(reinterpret_cast<const char*>(path), p);
        cookie->expiry = e;
        // Appended without the search Add makes, so the order of the file is kept and nothing is
        // merged or pushed out.
        AddOwned(mList, cookie);
    }
    return true;
}

// The new file is written beside the old one and renamed over it, so a
// failure part way leaves the old file whole.
bool CCookieList::Save(SFileRef* ref) const
{
    if (!ref)
        return false;
    std::vector<Uint8> bytes;
    // With no lasting cookie left, an old file would bring back ones that are gone, so it is
    // removed.
    if (Write(bytes) == 0) {
        bool isFolder = false;
        if (UFileSys::Exists(ref, &isFolder) && !isFolder)
            UFileSys::Delete(ref);
        return false;
    }
    SFileRef* temp = UFileSys::Clone(ref);
    try {
        Uint8 name[256];
        UFileSys::GetName(ref, name, nullptr);
        // The name carries its length in byte 0. Cutting it to 251 leaves room for the four bytes
        // of ".tmp" within 255; "Cookies" with 7 becomes "Cookies.tmp" with 11.
        Uint32 n = name[0] > 251 ? 251 : name[0];
        std::memcpy(name + 1 + n, ".tmp", 4);
        name[0] = Uint8(n + 4);
        UFileSys::SetRefName(temp, name);
        UFileSys::Open(temp, FourCC("ckie"), FourCC("MRLC"), kOpen_Replace, kPerm_ReadWrite | kPerm_OthersRead);
        UFileSys::Write(temp, 0, bytes.data(), Uint32(bytes.size()));
        // Flushed and closed before the rename, so the file that takes the old one's place is
        // complete.
        UFileSys::Flush(temp);
        UFileSys::Close(temp);
        // Thrown inside the try block, so a failed rename also goes through the cleanup below.
        if (platform::files::Error e = platform::files::Rename(temp->path, ref->path))
            UError::ThrowOSErrorCode(e, __FILE__, __LINE__);
    } catch (...) {
        // Errors during cleanup are swallowed here, so that the throw below passes on the one that
        // caused it.
        try {
            UFileSys::Close(temp);
            UFileSys::Delete(temp);
        } catch (...) {
        }
        UFileSys::Dispose(temp);
        throw;
    }
    UFileSys::Dispose(temp);
    return true;
}

// Reading never deletes the file: a damaged one keeps what could be read.
bool CCookieList::Load(SFileRef* ref)
{
    if (!ref)
        return false;
    bool isFolder = false;
    if (!UFileSys::Exists(ref, &isFolder) || isFolder)
        return false;
    std::vector<Uint8> bytes;
    UFileSys::OpenExisting(ref, kPerm_Read | kPerm_OthersRead);
    try {
        Uint32 size = UFileSys::GetSize(ref);
        if (size > kMaxFileSize)
            size = kMaxFileSize; // more than the list can hold; the rest reads as cut short
        bytes.resize(size);
        Uint32 got = size ? UFileSys::Read(ref, 0, bytes.data(), size) : 0;
        // Shortened to what was really read, so Read does not take the zero filling for records.
        bytes.resize(got);
    } catch (...) {
        UFileSys::Close(ref);
        throw;
    }
    UFileSys::Close(ref);
    // Read appends, so cookies already in the list stay.
    return Read(bytes.data(), Uint32(bytes.size()));
}

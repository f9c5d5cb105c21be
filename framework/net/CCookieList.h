// The cookies web servers set, shared by every HTTP request context, and
// their file "Cookies" in the data folder.
//
// File (integers big-endian):
//   u16 version (1), u32 count, then count records:
//   u32 textLength, text (name=value), u8 d, d bytes of domain, u8 p, p bytes
//   of path, then the expiry in local time as eight u16: year, month, day,
//   hour, minute, second, weekday (1 Monday .. 7 Sunday), 0.
// A domain that begins with '.' is sent to that domain and every host under
// it; one without is sent to that host only.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UTypes.h"

#include <string>
#include <vector>

struct SFileRef;

// A calendar time, local; year 0 means none.
typedef SDateTime SCookieTime;

struct SCookie {
    std::string text;   // name=value exactly as the server sent it
    std::string domain; // lower case; a leading '.' covers the hosts under it
    std::string path;
    SCookieTime expiry;
};

class CCookieList {
public:
    static constexpr Uint32 kMaxCookies = 250;
    static constexpr Uint32 kMaxTextLength = 4096;
    static constexpr Uint32 kMaxFileSize = 4 * 1024 * 1024;
    typedef SCookieTime (*TNowProc)();

    CCookieList() = default;
    virtual ~CCookieList();
    CCookieList(const CCookieList&) = delete;
    CCookieList& operator=(const CCookieList&) = delete;

    // Takes the cookie; false (and the cookie disposed) for null or a text
    // without '='. A cookie of the same domain, path and name (case ignored)
    // takes the new text and expiry in place; beyond 250 the oldest goes.
    bool Add(SCookie* cookie);
    // Reads a Set-Cookie value received for host (no port) and path. The
    // Domain attribute must domain-match the host; "secure" cookies are not
    // kept. False when nothing was added.
    bool AddFromHeader(const Uint8* value, Uint32 length, const Uint8* host, Uint32 hostLength,
                       const Uint8* path, Uint32 pathLength);
    // Iteration from index 0; expired cookies are dropped on the way.
    bool Next(SCookie*& outCookie, Uint32& ioIndex);
    Uint32 GetCount() const { return mList.GetCount(); }
    SCookie* GetCookie(Uint32 index) const { return static_cast<SCookie*>(mList.GetItem(index)); }
    void Clear();

    // "Cookie: a=1; b=2" CR LF for host and path, longer paths first; empty
    // when none matches.
    std::string MakeCookieLine(const Uint8* host, Uint32 hostLength, const Uint8* path, Uint32 pathLength);
    static bool DomainMatches(const std::string& cookieDomain, const Uint8* host, Uint32 hostLength);

    bool IsExpired(const SCookieTime& expiry) const;
    static bool IsExpiredAt(const SCookieTime& expiry, const SCookieTime& now);
    // "Wed, 09-Jun-2021 10:18:14 GMT" (or with blanks) to local time; all
    // zero when it does not parse.
    static bool ParseExpires(const Uint8* text, Uint32 length, SCookieTime& outExpiry);
    static bool IsValidTime(const SCookieTime& t);

    // The file as bytes. Write gives the number of records (cookies with an
    // expiry); Read appends what it finds and answers false for a header it
    // cannot take (too short, another version, no records).
    Uint32 Write(std::vector<Uint8>& outBytes) const;
    bool Read(const Uint8* data, Uint32 size);

    // Save writes a temporary file beside the old one and renames it over
    // it; with nothing to save the old file is deleted and false returned.
    bool Save(SFileRef* ref) const;
    bool Load(SFileRef* ref);

    void SetNowProc(TNowProc proc) { mNowProc = proc; }
    static SCookieTime LocalNow();

private:
    CPtrList mList; // SCookie*, oldest first
    TNowProc mNowProc = nullptr;
};

// The one list of the program.
extern CCookieList gCookieList;

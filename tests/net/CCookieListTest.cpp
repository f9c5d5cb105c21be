/*
 * Feeds cookie header values to a cookie list and checks which are kept, which go into a request
 * line and in what order, and how the list is written to and read from a file. Small helpers turn
 * strings into the byte pointers and lengths the list takes, and build the expected file bytes by
 * hand, apart from the code under test. The shared fixture pins the list's clock to June 2030, so
 * expiry does not depend on the day the tests run. The file tests add a temporary folder and
 * compare what is really on disk.
 */
#include "framework/net/CCookieList.h"

#include "framework/base/UFileSys.h"
#include "framework/base/UError.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points into the string itself, so the string must outlive the call. The length travels
// separately, which lets test data hold zero bytes.
const Uint8* U(const std::string& s) { return reinterpret_cast<const Uint8*>(s.data()); }

bool AddHeader(CCookieList& list, const std::string& value, const std::string& host, const std::string& path = "/")
{
    return list.AddFromHeader(U(value), Uint32(value.size()), U(host), Uint32(host.size()), U(path), Uint32(path.size()));
}

std::string Line(CCookieList& list, const std::string& host, const std::string& path)
{
    return list.MakeCookieLine(U(host), Uint32(host.size()), U(path), Uint32(path.size()));
}

// The weekday is a fixed 1 and is not worked out from the date; tests that build file records set
// their own.
SCookieTime Time(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    SCookieTime t;
    t.year = Int16(y); t.month = Int16(mo); t.day = Int16(d);
    t.hour = Int16(h); t.minute = Int16(mi); t.second = Int16(s);
    t.weekday = 1;
    return t;
}

// Lies between the dates used below: 2021 is past, while 2040 and 2049 are still ahead.
SCookieTime FixedNow() { return Time(2030, 6, 15, 12, 0, 0); }

class CookieTest : public ::testing::Test {
protected:
    void SetUp() override { list.SetNowProc(FixedNow); }
    CCookieList list;
};

TEST_F(CookieTest, DomainAttributeMustMatchTheRequestHost)
{
    // The stored form tells two kinds apart. A leading dot marks a domain cookie, which hosts
    // below that domain get too; without the dot the cookie belongs to that one host. The dot is
    // added when the header leaves it out, and the name is stored in lower case.
    struct { const char* domain; const char* host; bool kept; const char* storedAs; } cases[] = {
        {nullptr, "www.example.org", true, "www.example.org"},
        {"example.org", "www.example.org", true, ".example.org"},
        {".example.org", "www.example.org", true, ".example.org"},
        {"EXAMPLE.org", "a.b.example.org", true, ".example.org"},
        {"example.org", "example.org", true, ".example.org"},
        {"ample.org", "www.example.org", false, nullptr},     // not on a label boundary
        {"other.org", "www.example.org", false, nullptr},
        {"www.example.org", "example.org", false, nullptr},   // a subdomain of the host
        {"org", "www.example.org", false, nullptr},           // a single label
        {"localhost", "localhost", true, "localhost"},        // the host itself: host-only
        {"127.0.0.1", "127.0.0.1", true, "127.0.0.1"},
        {"0.0.1", "127.0.0.1", false, nullptr},               // addresses have no domains
        {"", "www.example.org", true, "www.example.org"},
    };
    for (auto& c : cases) {
        // A fresh list for each case, so the count and cookie 1 speak for this header alone.
        CCookieList l;
        std::string header = "id=1";
        // Null leaves the attribute out, while an empty string sends it with no value; both give a
        // cookie for the request's host alone.
        if (c.domain)
            header += std::string("; Domain=") + c.domain;
        EXPECT_EQ(AddHeader(l, header, c.host), c.kept) << header << " from " << c.host;
        if (c.kept) {
            // Cookies are numbered from 1, so the count has to be checked before the first one is
            // read.
            ASSERT_EQ(l.GetCount(), 1u);
            EXPECT_EQ(l.GetCookie(1)->domain, c.storedAs);
        } else {
            EXPECT_EQ(l.GetCount(), 0u);
        }
    }
}

TEST_F(CookieTest, SentOnlyToMatchingHosts)
{
    ASSERT_TRUE(AddHeader(list, "d=1; Domain=example.org", "www.example.org"));
    ASSERT_TRUE(AddHeader(list, "h=2", "www.example.org"));
    // Both cookies have the path "/", so the one added later comes first: h=2, then d=1. The host
    // is compared without regard to case. "badexample.org" ends in the right letters but not after
    // a dot, so it gets nothing, and no match gives an empty string rather than a bare "Cookie:"
    // line.
    struct { const char* host; const char* line; } cases[] = {
        {"www.example.org", "Cookie: h=2; d=1\r\n"},
        {"WWW.Example.ORG", "Cookie: h=2; d=1\r\n"},
        {"example.org", "Cookie: d=1\r\n"},
        {"a.www.example.org", "Cookie: d=1\r\n"},
        {"badexample.org", ""},
        {"example.org.evil", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(Line(list, c.host, "/x"), c.line) << c.host;
}

TEST_F(CookieTest, LongerPathsFirstAndReplacementInPlace)
{
    ASSERT_TRUE(AddHeader(list, "a=1; Path=/", "h.example"));
    ASSERT_TRUE(AddHeader(list, "b=2; Path=/a", "h.example"));
    ASSERT_TRUE(AddHeader(list, "c=3; Path=/", "h.example"));
    // The path "/a" is longer, so b=2 leads; c=3 and a=1 have equal paths, and the newer goes
    // first. A request for "/" lies outside "/a" and does not get b=2.
    EXPECT_EQ(Line(list, "h.example", "/a/b"), "Cookie: b=2; c=3; a=1\r\n");
    EXPECT_EQ(Line(list, "h.example", "/"), "Cookie: c=3; a=1\r\n");
    // the same name (any case), domain and path: new value, same place
    ASSERT_TRUE(AddHeader(list, "A=9; Path=/", "h.example"));
    EXPECT_EQ(list.GetCount(), 3u);
    // The new text replaces the old one whole, including the case of the name, while the cookie
    // keeps position 1.
    EXPECT_EQ(list.GetCookie(1)->text, "A=9");
    // another path: a second cookie
    ASSERT_TRUE(AddHeader(list, "a=5; Path=/z", "h.example"));
    EXPECT_EQ(list.GetCount(), 4u);
}

TEST_F(CookieTest, RefusedHeaders)
{
    // Refused are a text with no name and value pair, the secure attribute in either case, and
    // control bytes. A line feed kept in a cookie would end the request's Cookie line early and
    // start another.
    for (const char* header : {"novalue", "; Path=/", "a=1; secure", "a=1; Path=/; Secure", "a=1\nX: y", "a=\x01"}) {
        EXPECT_FALSE(AddHeader(list, header, "h.example")) << header;
    }
    EXPECT_EQ(list.GetCount(), 0u);
    // without a Path the request's path is the cookie's
    ASSERT_TRUE(AddHeader(list, "p=1", "h.example", "/dir/page.html?q"));
    // The request's path is stored as it came, with file name and query, and is not cut back to
    // its directory.
    EXPECT_EQ(list.GetCookie(1)->path, "/dir/page.html?q");
}

TEST_F(CookieTest, TheOldestGoesBeyond250)
{
    // The names differ, so nothing is replaced: adding n250 as the 251st pushes out n0, the count
    // stays at 250 and n1 moves up to position 1.
    for (int i = 0; i < 251; ++i)
        ASSERT_TRUE(AddHeader(list, "n" + std::to_string(i) + "=v", "h.example"));
    EXPECT_EQ(list.GetCount(), 250u);
    EXPECT_EQ(list.GetCookie(1)->text, "n1=v");
}

TEST_F(CookieTest, ExpiredCookiesAreDroppedOnTheWalk)
{
    ASSERT_TRUE(AddHeader(list, "old=1; Expires=Wed, 09-Jun-2021 10:18:14 GMT", "h.example"));
    ASSERT_TRUE(AddHeader(list, "new=1; Expires=Fri, 01-Jan-2049 00:00:00 GMT", "h.example"));
    ASSERT_TRUE(AddHeader(list, "run=1", "h.example"));
    // Expiry is not checked on adding, so the 2021 cookie is still counted here; making the
    // request line is what removes it.
    EXPECT_EQ(list.GetCount(), 3u);
    // The cookie with no Expires has no date to run out and is sent along with the one for 2049.
    EXPECT_EQ(Line(list, "h.example", "/"), "Cookie: run=1; new=1\r\n");
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(CookieExpires, Parse)
{
    // The rows that fail each change one thing in a good date. The comma, a known weekday and
    // month name and the closing GMT are all required, and the day is checked against its month,
    // so 31 June fails although 31 is a possible day.
    struct { const char* text; bool ok; int year, month, day; } cases[] = {
        {"Wed, 09-Jun-2021 10:18:14 GMT", true, 2021, 6, 9},
        {"Wed, 09 Jun 2021 10:18:14 GMT", true, 2021, 6, 9},
        {"Wednesday, 09-Jun-2021 10:18:14 gmt", true, 2021, 6, 9},
        {"Thu, 01-Jan-70 00:00:00 GMT", true, 1970, 1, 1},   // two digits, 70..99: 19xx
        {"Sat, 01-Jan-99 12:00:00 GMT", true, 1999, 1, 1},
        {"Fri, 31-Dec-38 12:00:00 GMT", true, 2038, 12, 31}, // 0..69: 20xx
        {"Sat, 01-Jan-00 12:00:00 GMT", true, 2000, 1, 1},
        {"Wed 09-Jun-2021 10:18:14 GMT", false, 0, 0, 0},
        {"Wed, 09-Foo-2021 10:18:14 GMT", false, 0, 0, 0},
        {"Xyz, 09-Jun-2021 10:18:14 GMT", false, 0, 0, 0},
        {"Wed, 32-Jun-2021 10:18:14 GMT", false, 0, 0, 0},
        {"Wed, 31-Jun-2021 10:18:14 GMT", false, 0, 0, 0},
        {"Wed, 09-Jun-2021 24:18:14 GMT", false, 0, 0, 0},
        {"Wed, 09-Jun-2021 10:18:14", false, 0, 0, 0},
        {"Wed, 09-Jun-1000 10:18:14 GMT", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCookieTime t;
        std::string s = c.text;
        EXPECT_EQ(CCookieList::ParseExpires(U(s), Uint32(s.size()), t), c.ok) << c.text;
        if (c.ok) {
            // local time: at most a day away from the universal date
            EXPECT_TRUE(std::abs(t.year - c.year) <= 1) << c.text;
            EXPECT_TRUE(CCookieList::IsValidTime(t)) << c.text;
            // The days are compared within the same month alone, because across a month's edge
            // neighbouring days such as 31 and 1 differ by 30.
            if (t.year == c.year && t.month == c.month) {
                EXPECT_LE(std::abs(t.day - c.day), 1) << c.text;
            }
        } else {
            // A failed parse must leave the year at 0 and not a half-read date.
            EXPECT_EQ(t.year, 0) << c.text;
        }
    }
}

// A two-digit year is no longer "expired at once": 2049 lies ahead.
TEST_F(CookieTest, TwoDigitYearsAreNotExpiredAtOnce)
{
    ASSERT_TRUE(AddHeader(list, "y=1; Expires=Fri, 01-Jan-49 00:00:00 GMT", "h.example"));
    // The expiry is held in local time. West of Greenwich, midnight GMT on 1 January 2049 still
    // falls in December 2048, so month 12 lowers the expected year by one.
    EXPECT_EQ(list.GetCookie(1)->expiry.year, 2049 - (list.GetCookie(1)->expiry.month == 12 ? 1 : 0));
    EXPECT_EQ(Line(list, "h.example", "/"), "Cookie: y=1\r\n");
}

std::string Bytes(const std::vector<Uint8>& v) { return std::string(v.begin(), v.end()); }

// Builds one file record: a four-byte text length with the high byte first, the text, domain and
// path each behind one length byte, then eight 16-bit fields, the last of them zero. "a=1" for
// "h.example" and "/" takes 4 + 3 + 1 + 9 + 1 + 1 + 16 = 35 bytes. The single length byte holds
// domains and paths of up to 255 bytes.
std::string Record(const std::string& text, const std::string& domain, const std::string& path, SCookieTime t)
{
    std::string r;
    Uint32 n = Uint32(text.size());
    r += char(n >> 24); r += char(n >> 16); r += char(n >> 8); r += char(n);
    r += text;
    r += char(domain.size()); r += domain;
    r += char(path.size()); r += path;
    for (Int16 f : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday, Int16(0)}) {
        r += char(Uint16(f) >> 8);
        r += char(Uint16(f) & 0xFF);
    }
    return r;
}

// Six bytes with the high byte first: the version in two, then the record count in four.
std::string Header(Uint32 count, Uint16 version = 1)
{
    std::string h;
    h += char(version >> 8); h += char(version);
    h += char(count >> 24); h += char(count >> 16); h += char(count >> 8); h += char(count);
    return h;
}

TEST_F(CookieTest, FileBytes)
{
    ASSERT_TRUE(AddHeader(list, "k=v; Expires=Fri, 01-Jan-2049 00:00:00 GMT; Domain=example.org; Path=/p", "www.example.org"));
    ASSERT_TRUE(AddHeader(list, "session=1", "www.example.org"));
    std::vector<Uint8> bytes;
    // One of the two cookies is written; the one with no expiry lasts for the session and stays
    // out of the file.
    EXPECT_EQ(list.Write(bytes), 1u);
    // Taken from the list and not written out here, because the local time it holds depends on the
    // machine's time zone.
    SCookieTime e = list.GetCookie(1)->expiry;
    EXPECT_EQ(Bytes(bytes), Header(1) + Record("k=v", ".example.org", "/p", e));

    CCookieList back;
    back.SetNowProc(FixedNow);
    ASSERT_TRUE(back.Read(bytes.data(), Uint32(bytes.size())));
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(back.GetCookie(1)->text, "k=v");
    EXPECT_EQ(back.GetCookie(1)->domain, ".example.org");
    EXPECT_EQ(back.GetCookie(1)->path, "/p");
}

TEST_F(CookieTest, DamagedFileBytes)
{
    SCookieTime t = Time(2040, 3, 1, 10, 0, 0);
    t.weekday = 4;
    std::string good1 = Record("a=1", "h.example", "/", t), good2 = Record("b=2", ".example.org", "/x", t);
    // Differs from the good time in the month alone, so that is what gets its record skipped.
    SCookieTime bad = t;
    bad.month = 13;
    // The result speaks for the header: a wrong version, a count of 0 or too few bytes give false.
    // After a good header it is true, even with no cookie read. A record that runs past the end
    // stops the reading and keeps those before it, while a complete record with bad contents is
    // skipped and the next one is still read.
    struct { const char* name; std::string bytes; bool ok; std::vector<std::string> texts; } cases[] = {
        {"whole", Header(2) + good1 + good2, true, {"a=1", "b=2"}},
        {"cut in the third record", Header(3) + good1 + good2 + good1.substr(0, 9), true, {"a=1", "b=2"}},
        {"count larger than the records", Header(0xFFFFFFFF) + good1, true, {"a=1"}},
        {"text length beyond the file", Header(2) + std::string("\x7F\xFF\xFF\xFF", 4) + "a=1", true, {}},
        {"bad date skipped", Header(3) + good1 + Record("c=3", "h.example", "/", bad) + good2, true, {"a=1", "b=2"}},
        {"no '=' skipped", Header(2) + Record("c3", "h.example", "/", t) + good2, true, {"b=2"}},
        {"empty text skipped", Header(2) + Record("", "h.example", "/", t) + good2, true, {"b=2"}},
        {"control bytes skipped", Header(2) + Record("c=3\r\nX: 1", "h.example", "/", t) + good2, true, {"b=2"}},
        {"empty domain skipped", Header(2) + Record("c=3", "", "/", t) + good2, true, {"b=2"}},
        {"version 2", Header(1, 2) + good1, false, {}},
        {"count 0", Header(0) + good1, false, {}},
        {"too short", std::string("\0\1\0", 3), false, {}},
        {"empty", std::string(), false, {}},
    };
    for (auto& c : cases) {
        CCookieList l;
        l.SetNowProc(FixedNow);
        EXPECT_EQ(l.Read(U(c.bytes), Uint32(c.bytes.size())), c.ok) << c.name;
        std::vector<std::string> texts;
        // Collects all the texts in order, so a record that is wrongly kept, lost or moved shows
        // up.
        for (Uint32 i = 1; i <= l.GetCount(); ++i)
            texts.push_back(l.GetCookie(i)->text);
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

class CookieFileTest : public CookieTest {
protected:
    void SetUp() override
    {
        CookieTest::SetUp();
        folder = temp.path;
        ASSERT_FALSE(folder.empty());
        path = folder + "/Cookies";
    }
    // Makes a new reference on each call, which the caller has to dispose of.
    SFileRef* Ref() { return UFileSys::NewRefFromPath(path.data(), Uint32(path.size())); }
    std::string Contents()
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the list opens it.
    void Put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    bool Exists(const std::string& p) { struct stat st; return ::stat(p.c_str(), &st) == 0; }

    TempFolder temp{"cookies"};
    std::string folder, path;
};

TEST_F(CookieFileTest, SaveWritesTheExactBytesAndReplacesTheOldFile)
{
    Put("old contents");
    ASSERT_TRUE(AddHeader(list, "k=v; Expires=Fri, 01-Jan-2049 00:00:00 GMT", "h.example"));
    SFileRef* ref = Ref();
    ASSERT_TRUE(list.Save(ref));
    std::vector<Uint8> bytes;
    list.Write(bytes);
    EXPECT_EQ(Contents(), Bytes(bytes));
    // No file with the added ".tmp" may stay beside the saved one.
    EXPECT_FALSE(Exists(path + ".tmp"));

    CCookieList back;
    back.SetNowProc(FixedNow);
    // The same reference serves Save and Load and is disposed of once, after both.
    EXPECT_TRUE(back.Load(ref));
    EXPECT_EQ(back.GetCount(), 1u);
    UFileSys::Dispose(ref);
}

TEST_F(CookieFileTest, NothingToSaveDeletesTheFile)
{
    Put("old contents");
    ASSERT_TRUE(AddHeader(list, "session=1", "h.example"));
    SFileRef* ref = Ref();
    // With a session cookie alone there is nothing to write, so Save returns false and the old
    // file goes, which keeps its cookies from coming back at the next load.
    EXPECT_FALSE(list.Save(ref));
    EXPECT_FALSE(Exists(path));
    UFileSys::Dispose(ref);
}

TEST_F(CookieFileTest, LoadingNeverDeletesTheFile)
{
    SCookieTime t = Time(2040, 3, 1, 10, 0, 0);
    t.weekday = 4;
    // Covers a count of 0, an unknown version, a file too short for its header, and one good
    // record followed by stray bytes.
    for (const std::string& bytes : {Header(0), Header(1, 2) + Record("a=1", "h", "/", t), std::string("\0", 1),
                                      Header(3) + Record("a=1", "h", "/", t) + "xx"}) {
        Put(bytes);
        SFileRef* ref = Ref();
        CCookieList l;
        // The result is not checked, since it differs between the cases; what counts is that the
        // file keeps its exact bytes.
        l.Load(ref);
        EXPECT_TRUE(Exists(path));
        EXPECT_EQ(Contents(), bytes);
        UFileSys::Dispose(ref);
    }
    // The 5 is the length of "/none". The joined string is a temporary that lives until the end of
    // this statement, long enough for the call.
    SFileRef* missing = UFileSys::NewRefFromPath((folder + "/none").data(), Uint32(folder.size() + 5));
    CCookieList l;
    EXPECT_FALSE(l.Load(missing));
    // A null reference is an ordinary failure, just like a file that does not exist.
    EXPECT_FALSE(l.Load(nullptr));
    UFileSys::Dispose(missing);
}

} // namespace

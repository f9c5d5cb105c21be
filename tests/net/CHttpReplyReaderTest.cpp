/*
 * Checks an HTTP reader that is fed bytes in pieces and then asked what it made of them. A table
 * of replies goes through Feed at three piece sizes, and each run must end with the same flags,
 * body and content type, since a connection may cut a reply anywhere. The other tests cover header
 * lines passed to a handler, an early close, a request in place of a reply, and the room left in
 * the block. Each reader gets Reset before its first bytes, and Append stores bytes that Process
 * then parses.
 */
#include "framework/net/CHttpReplyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SRecorder : CHttpReplyReader::Handler {
    std::vector<std::string> cookies, echoes;
    void OnSetCookie(const Uint8* v, Uint32 n) override { cookies.emplace_back(reinterpret_cast<const char*>(v), n); }
    void OnEchoLine(const Uint8* v, Uint32 n) override { echoes.emplace_back(reinterpret_cast<const char*>(v), n); }
};

std::string Body(const CHttpReplyReader& r)
{
    // GetBody sets the length through its argument. It is read just when the pointer is not null,
    // so a null body becomes an empty string.
    Uint32 n;
    const Uint8* p = r.GetBody(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
}

// Feeds the reply in pieces of the given size, running the reader after each.
void Feed(CHttpReplyReader& r, const std::string& bytes, size_t piece)
{
    // A piece of 0 would leave i standing still on a reply with bytes in it. The min shortens the
    // last piece: 12 bytes in sevens go in as 7 and 5.
    for (size_t i = 0; i < bytes.size(); i += piece) {
        r.Append(bytes.data() + i, Uint32(std::min(piece, bytes.size() - i)));
        r.Process();
    }
}

// One reply and what the reader must say of it. In the table a broken reply is also done and a
// status error, while 404 and 304 are status errors without being broken: their form is right,
// their code is no success.
struct SReplyCase {
    const char* name;
    std::string reply;
    bool head;
    bool done;
    bool statusError;
    bool broken;
    std::string body;
    const char* contentType;
};

// googletest finds this by argument type and prints the name instead of the bytes of the struct.
void PrintTo(const SReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyTable : public ::testing::TestWithParam<SReplyCase> {};

TEST_P(ReplyTable, ReadsWholeAndByteByByte)
{
    const SReplyCase& c = GetParam();
    for (size_t piece : {c.reply.size() ? c.reply.size() : 1, size_t(1), size_t(7)}) {
        CHttpReplyReader r;
        r.Reset(c.head);
        // The table plays with this cap: a chunk of hex 40 is 64 bytes and fits, while hex 41 is
        // 65 and breaks the reply before its data has come.
        r.SetMaxBody(64);
        Feed(r, c.reply, piece);
        EXPECT_EQ(r.IsDone(), c.done) << c.name << " piece " << piece;
        EXPECT_EQ(r.IsStatusError(), c.statusError) << c.name << " piece " << piece;
        EXPECT_EQ(r.IsBroken(), c.broken) << c.name << " piece " << piece;
        EXPECT_EQ(Body(r), c.body) << c.name << " piece " << piece;
        EXPECT_STREQ(r.GetContentType(), c.contentType) << c.name;
    }
}

const std::string k64(64, 'x');

// Some rows turn on their numbers. The chunk size 1000000000000000 is 2 to the 60th, whose low 32
// bits are 0, so a size cut to 32 bits would pass for the closing chunk. The size 000000002 has
// nine digits yet means 2, so counting digits is no overflow check. A body can be read before the
// reply is done, as with 5 of 6 bytes in the second row.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyTable, ::testing::Values(
    SReplyCase{"length", "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 5\r\n\r\nGIF89", false, true, false, false, "GIF89", "image/gif"},
    SReplyCase{"length waits", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nGIF89", false, false, false, false, "GIF89", ""},
    SReplyCase{"length extra bytes cut", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabcd", false, true, false, false, "ab", ""},
    SReplyCase{"length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, true, false, false, "", ""},
    SReplyCase{"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n", false, true, false, false, "abcde", ""},
    SReplyCase{"chunked several", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1A\r\n" + std::string(26, 'z') + "\r\n0\r\n\r\n", false, true, false, false, "abc" + std::string(26, 'z'), ""},
    SReplyCase{"chunk extension and trailer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0004;name=v\r\nabcd\r\n0\r\nX-Trail: 1\r\n\r\n", false, true, false, false, "abcd", ""},
    SReplyCase{"chunk size of many digits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n000000002\r\nab\r\n0\r\n\r\n", false, true, false, false, "ab", ""},
    SReplyCase{"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n", false, true, true, true, "", ""},
    SReplyCase{"chunk without its CR LF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n0\r\n\r\n", false, true, true, true, "ab", ""},
    SReplyCase{"chunk beyond the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n", false, true, true, true, "", ""},
    SReplyCase{"chunks add up beyond the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + k64 + "\r\n1\r\n", false, true, true, true, "", ""},
    SReplyCase{"chunk size overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n", false, true, true, true, "", ""},
    SReplyCase{"length beyond the cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", false, true, true, true, "", ""},
    SReplyCase{"length at the cap", "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + k64, false, true, false, false, k64, ""},
    SReplyCase{"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nab", false, true, true, true, "", ""},
    SReplyCase{"until close beyond the cap", "HTTP/1.0 200 OK\r\n\r\n" + k64 + "y", false, true, true, true, "", ""},
    SReplyCase{"until close waits", "HTTP/1.0 200 OK\r\n\r\nabc", false, false, false, false, "abc", ""},
    SReplyCase{"404 keeps no type", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nno", false, true, true, false, "no", ""},
    SReplyCase{"304 is done", "HTTP/1.1 304 Not Modified\r\nContent-Length: 20\r\n\r\n", false, true, true, false, "", ""},
    SReplyCase{"HEAD done after header", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n", true, true, false, false, "", ""},
    SReplyCase{"status line too short", "HTTP/1.1 20\r\n\r\n", false, true, true, true, "", ""},
    SReplyCase{"status line bare", "HTTP/\r\n\r\n", false, true, true, true, "", ""},
    SReplyCase{"status code not digits", "HTTP/1.1 2x0 OK\r\n\r\n", false, true, true, true, "", ""},
    SReplyCase{"no header at all", "GIF89a", false, true, false, false, "GIF89a", ""},
    SReplyCase{"no header beyond the cap", k64 + "y", false, true, true, true, "", ""},
    SReplyCase{"header line too long", "HTTP/1.1 200 OK\r\nX: " + std::string(5000, 'a'), false, true, true, true, "", ""},
    SReplyCase{"long header line accepted", "HTTP/1.1 200 OK\r\nX: " + std::string(1000, 'a') + "\r\nContent-Length: 1\r\n\r\nq", false, true, false, false, "q", ""}
), [](const auto& info) {
    std::string s = info.param.name;
    // Test names may hold letters, digits and underscores, so "length waits" becomes length_waits.
    // Two cases that differ just in punctuation would clash.
    for (char& ch : s)
        if (!isalnum(Uint8(ch)))
            ch = '_';
    return s;
});

TEST(CHttpReplyReader, HandsOutCookiesEchoLinesAndLocation)
{
    SRecorder rec;
    CHttpReplyReader r;
    // The handler is set before Reset and still called for headers fed later, so Reset must keep
    // it.
    r.SetHandler(&rec);
    r.Reset(false);
    Feed(r, "HTTP/1.1 302 Found\r\nLocation: http://b/x\r\nSet-Cookie: a=1; Path=/\r\nMR-Token: 42\r\n"
            "mr-other: 1\r\nX-MR: no\r\nContent-Length: 0\r\n\r\n", 3);
    EXPECT_TRUE(r.IsDone());
    EXPECT_TRUE(r.IsStatusError());
    EXPECT_EQ(r.GetStatus(), 302);
    // The length stands in element 0, here 10, and the text starts at element 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.GetLocation() + 1), r.GetLocation()[0]), "http://b/x");
    ASSERT_EQ(rec.cookies.size(), 1u);
    EXPECT_EQ(rec.cookies[0], "a=1; Path=/");
    EXPECT_EQ(rec.echoes, (std::vector<std::string>{"MR-Token: 42", "mr-other: 1"}));
}

TEST(CHttpReplyReader, ClosedBeforeTheWholeBodyIsAnError)
{
    for (const char* reply : {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc",
                              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab"}) {
        CHttpReplyReader r;
        r.Reset(false);
        Feed(r, reply, 100);
        ASSERT_FALSE(r.IsDone());
        r.ConnectionClosed();
        EXPECT_TRUE(r.IsDone());
        EXPECT_TRUE(r.IsStatusError()) << reply;
    }
    // With neither a length nor chunks, the close is what ends the body, so here it is no error.
    CHttpReplyReader r;
    r.Reset(false);
    Feed(r, "HTTP/1.0 200 OK\r\n\r\nall of it", 100);
    r.ConnectionClosed();
    EXPECT_FALSE(r.IsStatusError());
    EXPECT_EQ(Body(r), "all of it");
}

TEST(CHttpReplyReader, ReadsARequestInPlaceOfAReply)
{
    CHttpReplyReader r;
    r.Reset(false);
    Feed(r, "GET /a%20b/c HTTP/1.1\r\nHost: example.org\r\n\r\n", 5);
    EXPECT_TRUE(r.IsDone());
    EXPECT_TRUE(r.IsRequest());
    // The leading slash is dropped and %20 decoded, so the stored length is 5, not the 8
    // characters sent.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.GetRequestPath() + 1), r.GetRequestPath()[0]), "a b/c");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.GetRequestHost() + 1), r.GetRequestHost()[0]), "example.org");
    EXPECT_EQ(r.GetRequestVersion(), 2);
}

TEST(CHttpReplyReader, RoomBoundsTheBlock)
{
    CHttpReplyReader r;
    r.Reset(false);
    r.SetMaxBody(10);
    // The room is the header limit, the body cap and 1024 spare bytes, less what is held. Eight
    // bytes appended and not yet processed already count.
    EXPECT_EQ(r.GetRoom(), CHttpReplyReader::kMaxHeader + 10 + 1024);
    r.Append("HTTP/1.1", 8);
    EXPECT_EQ(r.GetRoom(), CHttpReplyReader::kMaxHeader + 10 + 1024 - 8);
}

} // namespace

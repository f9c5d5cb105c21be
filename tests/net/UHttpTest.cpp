/*
 * Drives the HTTP client against a small server on the loopback address and checks both sides:
 * what the server recorded and what the client reports. A test registers replies by path, sends a
 * request through the fixture, pumps messages until the reply has ended, then reads body, status
 * and headers from the same context. That context carries state from one request to the next, such
 * as the current URL, the open connection and the redirect count, so the order of requests within
 * a test matters. The cookie list and the proxy variables are process-wide and are reset around
 * each test.
 */
#include "framework/net/UHttp.h"

#include "framework/base/CPtrList.h"
#include "framework/base/UFileSys.h"
#include "framework/net/CCookieList.h"
#include "framework/net/UTransport.h"
#include "tests/net/TransportTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/peer/HttpServer.h"
#include "tests/support/RefusingPort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace transport_test;

namespace {

// Builds a Pascal string, a length byte followed by the text, which is the form the client takes
// and returns. The length must fit one byte, so the text may have at most 255 characters.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
// Borrows the string's own bytes, so the string has to outlive the use of the pointer. That is why
// callers keep P's result in a named variable first.
const Uint8* U(const std::string& s) { return reinterpret_cast<const Uint8*>(s.data()); }
std::string Text(const Uint8* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A fixed date keeps cookie expiry independent of the machine's clock: the cookie that expires in
// 2049 below is always still valid.
SCookieTime FixedNow()
{
    SCookieTime t;
    t.year = 2030; t.month = 6; t.day = 15; t.hour = 12; t.weekday = 6;
    return t;
}

// Gives each test a running server, a fresh context with a handler, and a recorder of the message
// ids that the context sends.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy set in the developer's environment would change the request lines and the
        // connection, so both spellings are removed before anything is sent.
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        UApplication::Init();
        UTransport::Init();
        gCookieList.Clear();
        gCookieList.SetNowProc(FixedNow);
        // The port is known only once the server has started, so the base URL is built after it.
        port = http.Start();
        base = "http://127.0.0.1:" + std::to_string(port);
        ctx = UHttp::New();
        UHttp::SetMessageHandler(ctx, SRecorder::Proc, &record);
    }
    void TearDown() override
    {
        // The context goes first, while the server still runs, and the messages left in the queue
        // are handled while the recorder they may refer to still exists.
        UHttp::Dispose(ctx);
        UApplication::ProcessMessages();
        http.Stop();
        gCookieList.Clear();
        gCookieList.SetNowProc(nullptr);
        unsetenv("http_proxy");
    }

    // Sends one request and waits for its end. True means only that the request was accepted and
    // finished; a 404 or a broken reply also returns true, and the caller asks IsStatusError. A
    // relative URL is resolved against the URL the context already has.
    bool Get(const std::string& url, bool head = false)
    {
        // Without this, the closing message of an earlier request would satisfy the wait below.
        record.ids.clear();
        std::string p = P(url);
        if (!UHttp::Request(ctx, U(p), 2, true, head, 0))
            return false;
        return PumpUntil([&] { return UHttp::IsDone(ctx) && record.Has(kMsgTransportClosed); });
    }
    // A missing body and an empty one both come back as an empty string. When type is given it
    // receives the content type and needs room for it.
    std::string Body(char* type = nullptr)
    {
        Uint32 n;
        const Uint8* p = UHttp::GetBody(ctx, n, type);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }

    peer::HttpServer http;
    Uint16 port = 0;
    std::string base;
    THttp ctx = nullptr;
    SRecorder record;
};

// Compares the whole header list, so a changed order or an additional line fails as well as a
// missing one.
TEST_F(HttpTest, SendsTheExactRequestLinesToThePortOfTheURL)
{
    http.On("/a/b.html", peer::HttpResponse::Ok("<html>", "text/html"));
    std::string referer = P("server.example"), agent = P("Mirolan/1.9"), extra = P("X-Extra: 1");
    UHttp::SetReferer(ctx, U(referer));
    UHttp::SetUserAgent(ctx, U(agent));
    UHttp::SetExtraHeader(ctx, U(extra));
    ASSERT_TRUE(Get(base + "/a/b.html"));
    char type[32];
    EXPECT_EQ(Body(type), "<html>");
    EXPECT_STREQ(type, "text/html");
    EXPECT_FALSE(UHttp::IsStatusError(ctx));
    EXPECT_EQ(record.ids.front(), Uint32(kMsgTransportConnected));
    EXPECT_EQ(record.ids.back(), Uint32(kMsgTransportClosed));

    auto r = http.WaitForRequest("/a/b.html");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->requestLine, "GET /a/b.html HTTP/1.1");
    EXPECT_EQ(r->headerLines, (std::vector<std::string>{
        "Referer: server.example", "Connection: Keep-Alive", "User-Agent: Mirolan/1.9", "Pragma: no-cache",
        "Host: 127.0.0.1:" + std::to_string(port), "Accept: text/*, image/*, */*", "Accept-Language: en",
        "Accept-Charset: iso-8859-1,*,utf-8", "X-Extra: 1"}));

    // the extra header went with that request only; a second request on the
    // same host goes out on the same connection
    http.On("/a/c.html", peer::HttpResponse::Ok("second"));
    // Relative to /a/b.html, the name c.html replaces the last part and becomes /a/c.html.
    ASSERT_TRUE(Get("c.html"));
    EXPECT_EQ(Body(), "second");
    auto second = http.WaitForRequest("/a/c.html");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->connection, r->connection);
    // Accept-Charset being last again shows that X-Extra is gone, while the connection number
    // shows that the socket was kept.
    EXPECT_EQ(second->headerLines.back(), "Accept-Charset: iso-8859-1,*,utf-8");
    Uint8 url[256];
    ASSERT_TRUE(UHttp::GetURL(ctx, url, sizeof(url)));
    EXPECT_EQ(Text(url), base + "/a/c.html");
}

TEST_F(HttpTest, BodiesChunkedSizedAndCapped)
{
    // 3000 is a multiple of neither 700 nor 333, so the last chunk is a short one of 200 bytes and
    // the pieces do not line up with the chunk borders. The decoder has to carry its state from
    // one read to the next.
    std::string big(3000, 'q');
    http.On("/chunked", peer::HttpResponse::Ok(big, "image/gif").Chunked(700).Pieces(333, peer::Millis(1)));
    ASSERT_TRUE(Get(base + "/chunked"));
    EXPECT_EQ(Body(), big);
    EXPECT_FALSE(UHttp::IsStatusError(ctx));

    // The size line has leading zeros and an extension after the semicolon, and a trailer follows
    // the last chunk. Only the five data bytes may reach the body.
    http.On("/raw", peer::HttpResponse::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                            "0005;ext=1\r\nabcde\r\n0\r\nTrailer: x\r\n\r\n", false));
    ASSERT_TRUE(Get("/raw"));
    EXPECT_EQ(Body(), "abcde");

    // 101 bytes is one over the limit. The reply then counts as an error and no part of the body
    // is kept.
    UHttp::SetMaxBodySize(ctx, 100);
    http.On("/big", peer::HttpResponse::Ok(std::string(101, 'x')));
    ASSERT_TRUE(Get("/big"));
    EXPECT_TRUE(UHttp::IsStatusError(ctx));
    EXPECT_EQ(Body(), "");
    EXPECT_FALSE(UHttp::IsConnected(ctx)); // the stream is not reused

    http.On("/missing", peer::HttpResponse::Status(404, "gone"));
    ASSERT_TRUE(Get("/missing"));
    char type[32];
    // Called only to fill type, which is expected to be empty for the error page.
    Body(type);
    EXPECT_TRUE(UHttp::IsStatusError(ctx));
    EXPECT_EQ(UHttp::GetStatus(ctx), 404);
    EXPECT_STREQ(type, "");

    http.On("/head", peer::HttpResponse::Ok("not sent"));
    ASSERT_TRUE(Get(base + "/head", true));
    auto r = http.WaitForRequest("/head");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->requestLine, "HEAD /head HTTP/1.1");
}

// Follows Location as the banner task does, until a request is refused.
TEST_F(HttpTest, RedirectsInARowStopAfterFive)
{
    // Eight hops are more than the client follows, so the loop below ends at the limit and not at
    // the end of the chain.
    for (int i = 0; i < 8; ++i)
        http.On("/r" + std::to_string(i), peer::HttpResponse::Redirect(base + "/r" + std::to_string(i + 1)));
    ASSERT_TRUE(Get(base + "/r0"));
    int followed = 0;
    Uint8 location[256];
    // Each round requests exactly the Location just received, which is what makes the client count
    // it as a redirect.
    while (UHttp::GetLocation(ctx, location, sizeof(location))) {
        if (!Get(Text(location)))
            break;
        ++followed;
    }
    // /r0 is asked for directly and /r1 to /r5 are followed, so the server sees six requests. The
    // refused try for /r6 is counted too, which gives a redirect count of 6 with only five
    // followed.
    EXPECT_EQ(followed, 5);
    EXPECT_EQ(UHttp::GetRedirectCount(ctx), 6u);
    EXPECT_EQ(http.Requests().size(), 6u);

    // a request that does not follow a Location starts counting again
    http.On("/ok", peer::HttpResponse::Ok("fine"));
    // The handler belongs to the context, so the new one needs it set again before its first
    // request.
    UHttp::Dispose(ctx);
    ctx = UHttp::New();
    UHttp::SetMessageHandler(ctx, SRecorder::Proc, &record);
    ASSERT_TRUE(Get(base + "/r6"));
    ASSERT_TRUE(Get(base + "/ok"));
    ASSERT_TRUE(Get(base + "/ok"));
    EXPECT_EQ(UHttp::GetRedirectCount(ctx), 0u);
}

TEST_F(HttpTest, CookiesGoBackAndToTheFile)
{
    // Four cookies, two of which are kept: c names another domain, and d is marked secure but
    // arrives over plain http.
    http.On("/set", peer::HttpResponse::Ok("x")
        .SetCookie("a=1; Path=/")
        .SetCookie("b=2; Path=/deep; Expires=Fri, 01-Jan-2049 00:00:00 GMT")
        .SetCookie("c=3; Domain=example.org")
        .SetCookie("d=4; Path=/; secure"));
    ASSERT_TRUE(Get(base + "/set"));
    EXPECT_EQ(gCookieList.GetCount(), 2u);
    http.On("/deep/x", peer::HttpResponse::Ok("y"));
    ASSERT_TRUE(Get("/deep/x"));
    auto r = http.WaitForRequest("/deep/x");
    ASSERT_TRUE(r);
    // The cookie with the longer matching path comes first, so b for /deep precedes a for /.
    EXPECT_EQ(r->Header("Cookie"), std::string("b=2; a=1"));
    ASSERT_FALSE(r->headerLines.empty());
    EXPECT_EQ(r->headerLines.back(), "Cookie: b=2; a=1");

    TempFolder temp("httpcookies");
    ASSERT_FALSE(temp.path.empty());
    std::string path = temp.At("Cookies");
    SFileRef* ref = UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    ASSERT_TRUE(UHttp::SaveCookies(ref));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // This refers into the list's own cookie, so it has to be read before the Clear further down.
    // Item 2 of the two is b, the only one with an expiry date.
    const SCookieTime& e = gCookieList.GetCookie(2)->expiry;
    // The length 29 is given because the text contains zero bytes. The literal is split after
    // \x09, since the digits of the address would otherwise be read as part of the hex escape. The
    // name, host and path follow their lengths 3, 9 and 5.
    std::string expect = std::string("\0\1\0\0\0\1\0\0\0\3b=2\x09" "127.0.0.1\x05/deep", 29);
    // Eight 16-bit values, high byte first: the year 2049 is 0x0801 and is written as 08 01.
    for (Int16 f : {e.year, e.month, e.day, e.hour, e.minute, e.second, e.weekday, Int16(0)}) {
        expect += char(Uint16(f) >> 8);
        expect += char(Uint16(f) & 0xFF);
    }
    EXPECT_EQ(bytes, expect);
    gCookieList.Clear();
    EXPECT_TRUE(UHttp::LoadCookies(ref));
    // Two cookies were in memory but one returns, because a has no expiry date and is not written
    // to the file.
    EXPECT_EQ(gCookieList.GetCount(), 1u);
    UFileSys::Dispose(ref);
}

// A server's MR-Token line is sent back with the next request, provided it goes to the same host.
TEST_F(HttpTest, EchoLinesGoOnlyToTheSameHost)
{
    http.On("/one", peer::HttpResponse::Ok("1").Header("MR-Token: secret"));
    http.On("/two", peer::HttpResponse::Ok("2"));
    http.On("/three", peer::HttpResponse::Ok("3"));
    ASSERT_TRUE(Get(base + "/one"));
    ASSERT_TRUE(Get("/two"));
    auto two = http.WaitForRequest("/two");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->headerLines.back(), "MR-Token: secret");
    ASSERT_TRUE(Get("/three"));
    auto three = http.WaitForRequest("/three");
    ASSERT_TRUE(three);
    // The reply to /two had no such line, so there is nothing to send back with the third request.
    EXPECT_EQ(three->Header("MR-Token"), std::nullopt); // for one request only

    // another host (the same server under another name) does not see it
    ASSERT_TRUE(Get(base + "/one"));
    ASSERT_TRUE(Get("http://localhost:" + std::to_string(port) + "/two"));
    // /two was already requested earlier in this test, so the newest entry of the full list is the
    // one to look at.
    auto requests = http.Requests();
    EXPECT_EQ(requests.back().Header("MR-Token"), std::nullopt);
    EXPECT_EQ(requests.back().Header("Host"), "localhost:" + std::to_string(port));
}

TEST_F(HttpTest, ThroughTheSystemProxy)
{
    // Set after SetUp, which clears the variable. The test server plays the proxy, so far.example
    // is never contacted.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    http.On("/via", peer::HttpResponse::Ok("proxied"));
    ASSERT_TRUE(Get("http://far.example:8080/via"));
    EXPECT_EQ(Body(), "proxied");
    auto r = http.WaitForRequest("/via");
    ASSERT_TRUE(r);
    // A proxy has to be told the target, so the request line carries the full URL, and Host names
    // the target rather than the proxy.
    EXPECT_EQ(r->requestLine, "GET http://far.example:8080/via HTTP/1.1");
    EXPECT_EQ(r->headerLines[0], "Proxy-Connection: Keep-Alive");
    EXPECT_EQ(r->Header("Host"), std::string("far.example:8080"));
}

TEST_F(HttpTest, RefusedRequestsAndFailedConnections)
{
    // In order: no host, a scheme other than http, no scheme, port 0, a port above 65535, a port
    // that is not a number, a user name, and an empty host before the port.
    for (const char* url : {"http://", "ftp://host/x", "host/x", "http://host:0/", "http://host:99999/", "http://host:8x/",
                            "http://user@host/", "http://:80/"}) {
        // A fresh context has no current URL, so "host/x" cannot be taken as a relative one. The
        // handler is set so that the URL is the only reason for the refusal.
        THttp fresh = UHttp::New();
        UHttp::SetMessageHandler(fresh, SRecorder::Proc, &record);
        std::string p = P(url);
        EXPECT_FALSE(UHttp::Request(fresh, U(p), 2, true, false, 0)) << url;
        UHttp::Dispose(fresh);
    }
    THttp silent = UHttp::New();
    std::string p = P(base + "/x");
    EXPECT_FALSE(UHttp::Request(silent, U(p), 2, true, false, 0)); // no handler
    UHttp::Dispose(silent);

    // nobody listens
    RefusingPort gone;
    const Uint16 closed = gone.port;
    p = P("http://127.0.0.1:" + std::to_string(closed) + "/");
    // Request succeeds here because the connection is made later; the failure arrives as a
    // message. Get would not do, as it waits for the closing message.
    ASSERT_TRUE(UHttp::Request(ctx, U(p), 2, true, false, 0));
    EXPECT_TRUE(PumpUntil([&] { return record.Has(kMsgTransportConnectFailed); }));
    EXPECT_FALSE(UHttp::IsConnected(ctx));
}

TEST_F(HttpTest, BadRepliesEndAsErrors)
{
    // The last case announces 50 bytes and delivers 3 before the connection ends. In all three the
    // request itself finishes, and the fault shows in the status.
    struct { const char* name; std::string raw; } cases[] = {
        {"short status", "HTTP/1.1 2\r\n\r\n"},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\n"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc"},
    };
    for (auto& c : cases) {
        http.On(std::string("/bad"), peer::HttpResponse::Raw(c.raw, true));
        ASSERT_TRUE(Get(base + "/bad")) << c.name;
        EXPECT_TRUE(UHttp::IsStatusError(ctx)) << c.name;
    }
}

TEST(UHttpURL, ResolvesLikeTheClient)
{
    struct { const char* current; const char* url; bool ok; const char* host; const char* path; bool sameHost; } cases[] = {
        {nullptr, "http://host", true, "host", "/", false},
        {nullptr, "http://host?x=1", true, "host", "/?x=1", false},
        {nullptr, "HTTP://Host/a/b.html", true, "Host", "/a/b.html", false},
        {nullptr, "http://host:8080/a", true, "host:8080", "/a", false},
        {nullptr, "http:/", false, "", "", false},
        {nullptr, "ftp://host/x", false, "", "", false},
        {nullptr, "d.gif", false, "", "", false},
        {"http://h/a/b/c.html", "d.gif", true, "h", "/a/b/d.gif", true},
        {"http://h/a/b/c.html", "../d.gif", true, "h", "/a/d.gif", true},
        {"http://h/a/b/c.html", "img/d.gif", true, "h", "/a/img/d.gif", true},
        {"http://h/a/b/c/d/e.html", "/abs/x.gif", true, "h", "/abs/x.gif", true},
        {"http://h/a/b/c.html", "http://H/x", true, "h", "/x", true},
        {"http://h/a/b/c.html", "http://other/x", true, "other", "/x", false},
    };
    for (auto& c : cases) {
        THttp ctx = UHttp::New();
        bool same;
        if (c.current) {
            std::string p = P(c.current);
            // This first call makes the URL the current one that the second call resolves against.
            ASSERT_TRUE(UHttp::ParseURL(ctx, U(p), same));
        }
        std::string p = P(c.url);
        EXPECT_EQ(UHttp::ParseURL(ctx, U(p), same), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(Text(UHttp::GetHost(ctx)), c.host) << c.url;
            EXPECT_EQ(Text(UHttp::GetPath(ctx)), c.path) << c.url;
            EXPECT_EQ(same, c.sameHost) << c.url;
        }
        UHttp::Dispose(ctx);
    }
}

TEST(UHttpURL, TargetsAndLinesCannotBeSplit)
{
    THttp ctx = UHttp::New();
    bool same;
    // A space, a control character and a byte above 127 must each become a percent escape, or they
    // could end the target early or break the line.
    std::string p = P("http://h/a b\x01\xA5");
    ASSERT_TRUE(UHttp::ParseURL(ctx, U(p), same));
    std::string text;
    ASSERT_TRUE(UHttp::BuildRequest(ctx, false, false, text));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "GET /a%20b%01%A5 HTTP/1.0");
    std::string agent = P("Agent\r\nEvil: 1");
    UHttp::SetUserAgent(ctx, U(agent));
    ASSERT_TRUE(UHttp::BuildRequest(ctx, false, false, text));
    // The agent is cut at the carriage return, so the next header follows directly and the text
    // after the break never becomes a line of its own.
    EXPECT_NE(text.find("User-Agent: Agent\r\nPragma"), std::string::npos);
    EXPECT_EQ(text.find("Evil"), std::string::npos);

    CPtrList lines;
    // The list holds pointers only, so both strings must stay alive until the request has been
    // built.
    std::string l1 = P("X-A: 1"), l2 = P("X-B: 2");
    lines.AddItem(l1.data());
    lines.AddItem(l2.data());
    UHttp::SetExtraHeaderLines(ctx, &lines);
    // With both flags set, the target becomes the full URL and a Proxy-Connection line appears;
    // the added lines come last, in list order.
    ASSERT_TRUE(UHttp::BuildRequest(ctx, true, true, text));
    EXPECT_EQ(text, "GET http://h/a%20b%01%A5 HTTP/1.0\r\nProxy-Connection: Keep-Alive\r\nUser-Agent: Agent\r\n"
                    "Pragma: no-cache\r\nHost: h\r\nAccept: text/*, image/*, */*\r\nAccept-Language: en\r\n"
                    "Accept-Charset: iso-8859-1,*,utf-8\r\nX-A: 1\r\nX-B: 2\r\n\r\n");
    UHttp::Dispose(ctx);
}

} // namespace

namespace {

// Replaces the main loop with one on a manual clock, so that a wait of seconds can be tested to
// the millisecond without spending that time.
class HttpCloseWaitTest : public HttpTest {
protected:
    void SetUp() override
    {
        // The loop has to be in place before the base class initialises the application and the
        // transport, and it is taken away only after they are done with it.
        platform::SetMainLoop(loop.get());
        HttpTest::SetUp();
    }
    void TearDown() override
    {
        HttpTest::TearDown();
        platform::SetMainLoop(nullptr);
    }
    // Moves the clock, lets the loop run what has become due without blocking, then delivers the
    // messages this has posted.
    void Advance(std::uint64_t ms)
    {
        clock.Advance(ms);
        loop->Pump(platform::PumpMode::DontWait);
        UApplication::ProcessMessages();
    }
    // Like Get but without the wait, since these tests look at the time before the request ends.
    bool Start(const std::string& url)
    {
        record.ids.clear();
        std::string p = P(url);
        return UHttp::Request(ctx, U(p), 2, true, false, 0);
    }

    // Declared before the loop, which keeps its address, and therefore destroyed after it.
    platform::clock::ManualClock clock{1000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
};

TEST_F(HttpCloseWaitTest, AClosedConnectionWithoutAReplyEndsFiveSecondsLater)
{
    http.On("/empty", peer::HttpResponse::Raw("", true));
    ASSERT_TRUE(Start(base + "/empty"));
    ASSERT_TRUE(PumpUntil([&] { return http.Requests().size() == 1 && !UHttp::IsConnected(ctx) && record.Has(kMsgTransportConnected); }));
    PumpFor(50);
    EXPECT_FALSE(UHttp::IsDone(ctx));
    // 4999 ms is the last moment at which the request must still be open; one more makes the full
    // 5000.
    Advance(4999);
    EXPECT_FALSE(UHttp::IsDone(ctx));
    Advance(1);
    EXPECT_TRUE(UHttp::IsDone(ctx));
    EXPECT_TRUE(record.Has(kMsgTransportClosed));
}

TEST_F(HttpCloseWaitTest, ANewRequestStopsTheWaitOfTheLastOne)
{
    http.On("/empty", peer::HttpResponse::Raw("", true));
    // The server's delay runs in real time, so moving the manual clock does not bring this reply
    // any closer.
    http.On("/slow", peer::HttpResponse::Ok("late body").Delay(peer::Millis(200)));
    ASSERT_TRUE(Start(base + "/empty"));
    ASSERT_TRUE(PumpUntil([&] { return http.Requests().size() == 1 && !UHttp::IsConnected(ctx) && record.Has(kMsgTransportConnected); }));
    PumpFor(50);
    // Start clears the recorded ids, so the next wait sees the new connection and not the first
    // one.
    ASSERT_TRUE(Start(base + "/slow"));
    ASSERT_TRUE(PumpUntil([&] { return record.Has(kMsgTransportConnected); }));
    Advance(6000); // the old wait would have ended the new reply here
    EXPECT_FALSE(UHttp::IsDone(ctx));
    ASSERT_TRUE(PumpUntil([&] { return UHttp::IsDone(ctx); }));
    EXPECT_EQ(Body(), "late body");
    EXPECT_FALSE(UHttp::IsStatusError(ctx));
}

} // namespace

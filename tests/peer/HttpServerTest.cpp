/*
 * Checks the HTTP server over real sockets, comparing the bytes a raw client reads with the
 * expected text. The fixture starts a fresh server per test; a test scripts a path, sends a
 * request by hand and then looks at the reply, the recorded request or the closing of the
 * connection. Replies on an open connection are read by their exact length, and those that end it
 * are read to the end.
 */
#include "tests/peer/HttpServer.h"
#include "tests/peer/RawClient.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

namespace {

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override { port = http.Start(); }
    void TearDown() override { http.Stop(); }
    // Sends a request and reads one response of a known length.
    std::string Exchange(RawClient& c, const std::string& request, std::size_t expectedSize)
    {
        EXPECT_TRUE(c.Send(request));
        auto reply = c.Read(expectedSize, 2000ms);
        return reply ? ToText(*reply) : std::string("<timed out>");
    }
    HttpServer http;
    std::uint16_t port = 0;
};

} // namespace

TEST_F(HttpServerTest, ResponsesAreEncodedExactly)
{
    // In the chunked case 11 bytes at 5 per chunk make "hello", " worl" and "d", then the zero
    // chunk.
    struct Case {
        const char* name;
        HttpResponse response;
        std::string wire;
    } cases[] = {
        {"fixed body with a cookie", HttpResponse::Ok("hello").SetCookie("id=5; Path=/"),
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nSet-Cookie: id=5; Path=/\r\nContent-Length: 5\r\n\r\nhello"},
        {"chunked", HttpResponse::Ok("hello world", "text/plain").Chunked(5),
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5\r\nhello\r\n5\r\n worl\r\n1\r\nd\r\n0\r\n\r\n"},
        {"redirect", HttpResponse::Redirect("http://127.0.0.1/next"),
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/next\r\nContent-Length: 0\r\n\r\n"},
        {"status", HttpResponse::Status(404, "gone"), "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"},
    };
    RawClient c(port);
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A queued response serves one request, so the cases can share the path without replacing
        // a handler.
        http.QueueResponse("/x", k.response);
        EXPECT_EQ(Exchange(c, "GET /x HTTP/1.1\r\nHost: h\r\n\r\n", k.wire.size()), k.wire);
    }
    // All on one kept-alive connection.
    EXPECT_EQ(http.ConnectionCount(), 1u);
    EXPECT_EQ(http.Requests().size(), 4u);
}

TEST_F(HttpServerTest, RecordsTheExactRequest)
{
    http.On("/a", HttpResponse::Ok("A"));
    RawClient c(port);
    const std::string request = "GET http://127.0.0.1/a?x=1 HTTP/1.1\r\nReferer: r\r\nConnection: Keep-Alive\r\n"
                                "Host: 127.0.0.1:8080\r\nCookie: b=2; a=1\r\n\r\n";
    // 64 is the whole reply: 17 bytes of status line, 25 of Content-Type, 19 of Content-Length, 2
    // for the empty line and 1 of body.
    std::string reply = Exchange(c, request, 64);
    EXPECT_NE(reply.find("\r\n\r\nA"), std::string::npos);
    // Finds the request although its path is "/a?x=1", since the part before '?' is compared as
    // well.
    auto r = http.WaitForRequest("/a");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->requestLine, "GET http://127.0.0.1/a?x=1 HTTP/1.1");
    EXPECT_EQ(r->method, "GET");
    EXPECT_EQ(r->target, "http://127.0.0.1/a?x=1");
    EXPECT_EQ(r->path, "/a?x=1");
    EXPECT_EQ(r->headerLines, (std::vector<std::string>{"Referer: r", "Connection: Keep-Alive",
                                                        "Host: 127.0.0.1:8080", "Cookie: b=2; a=1"}));
    // Asked for in lower case to show that case is ignored.
    EXPECT_EQ(r->Header("cookie"), "b=2; a=1");
    EXPECT_FALSE(r->Header("Accept"));
    EXPECT_EQ(r->rawHead, request);
}

TEST_F(HttpServerTest, HeadAndDefaultAndMalformed)
{
    http.On("/h", HttpResponse::Ok("body"));
    RawClient c(port);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 4\r\n\r\n";
    // The head announces 4 bytes that must not follow; the short read after it has to come back
    // empty.
    EXPECT_EQ(Exchange(c, "HEAD /h HTTP/1.1\r\n\r\n", head.size()), head);
    EXPECT_FALSE(c.Read(1, 100ms));
    const std::string missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
    // This reply also proves that the connection survived the HEAD request.
    EXPECT_EQ(Exchange(c, "GET /nothing HTTP/1.1\r\n\r\n", missing.size()), missing);

    // Raw closes the connection by default, which lets ReadToEnd finish although the head is cut
    // off.
    http.On("/broken", HttpResponse::Raw("HTTP/1.1 200 OK\r\nContent-Len"));
    ASSERT_TRUE(c.Send("GET /broken HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(ToText(c.ReadToEnd(2000ms)), "HTTP/1.1 200 OK\r\nContent-Len");
    EXPECT_TRUE(http.WaitForClosed(0));
}

TEST_F(HttpServerTest, HandlersSeeTheRequestAndOneZeroCloses)
{
    http.On("/echo", [](const HttpRequest& r) { return HttpResponse::Ok(r.Header("Host").value_or("-")); });
    RawClient c(port);
    // HTTP/1.0 without a Connection header makes the server close after its answer, so the client
    // can read to the end without knowing the length.
    ASSERT_TRUE(c.Send("GET /echo HTTP/1.0\r\nHost: example\r\n\r\n"));
    std::string reply = ToText(c.ReadToEnd(2000ms));
    EXPECT_NE(reply.find("\r\n\r\nexample"), std::string::npos) << reply;
    EXPECT_TRUE(http.WaitForClosed(0));
}

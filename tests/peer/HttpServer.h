// The peer's HTTP server: scripted responses per path (status codes, fixed
// and chunked bodies, redirects, Set-Cookie), malformed responses on cue, and
// a record of every request with its exact header lines. Connections stay
// open between requests unless the response or the request closes them.
//
//   peer::HttpServer http;
//   http.On("/banner.gif", peer::HttpResponse::Ok("GIF89a...", "image/gif"));
//   http.On("/old", peer::HttpResponse::Redirect("http://127.0.0.1:1234/new"));
//   std::uint16_t port = http.Start();
//   ... client fetches http://127.0.0.1:port/banner.gif ...
//   auto r = http.WaitForRequest("/banner.gif");
//   EXPECT_EQ(r->headerLines[0], "Referer: ...");
#pragma once

#include "tests/peer/PeerServer.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace peer {

struct HttpRequest {
    std::size_t connection = 0;
    std::string requestLine;              // "GET /a HTTP/1.1"
    std::string method, target, version;  // target as sent (absolute through a proxy)
    std::string path;                     // target without scheme and host, query kept
    std::vector<std::string> headerLines; // exact lines after the request line, without CR LF
    std::string rawHead;                  // every byte up to and including the empty line
    Bytes body;

    // The value of the first header of that name (ASCII case ignored), or
    // nullopt; the one blank after the colon is dropped.
    std::optional<std::string> Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string reason;                  // empty: the usual phrase for the status
    std::string version = "HTTP/1.1";
    std::vector<std::string> headers;    // exact lines, e.g. "Set-Cookie: a=1; Path=/"
    std::string body;
    bool chunked = false;
    std::size_t chunkSize = 0;           // chunked: bytes per chunk (0: one chunk)
    bool contentLength = true;           // not chunked: send Content-Length
    bool close = false;                  // close the connection after this response
    std::optional<Bytes> raw;            // sent instead of all of the above
    WritePacing pacing;                  // delay before and pieces within

    static HttpResponse Ok(std::string body, std::string contentType = "text/html");
    static HttpResponse Status(int status, std::string body = {});
    static HttpResponse Redirect(std::string location, int status = 302);
    static HttpResponse Raw(std::string bytes, bool close = true);

    HttpResponse& Header(std::string line) { headers.push_back(std::move(line)); return *this; }
    HttpResponse& SetCookie(std::string value) { return Header("Set-Cookie: " + std::move(value)); }
    HttpResponse& Chunked(std::size_t size = 0) { chunked = true; chunkSize = size; return *this; }
    HttpResponse& NoContentLength() { contentLength = false; close = true; return *this; }
    HttpResponse& CloseAfter() { close = true; return *this; }
    HttpResponse& Delay(Millis d) { pacing.delay = d; return *this; }
    HttpResponse& Pieces(std::size_t size, Millis gap) { pacing.pieceSize = size; pacing.pieceGap = gap; return *this; }

    // The bytes on the wire; without a body for a HEAD request.
    Bytes Encode(bool head = false) const;
};

class HttpServer : public PeerServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();
    ~HttpServer() override;

    // Responses by path (query included when the script names one, else the
    // path before '?'); queued ones are used first, then the handler, then
    // the any-handler, then 404. Handlers run on the peer thread unlocked.
    void On(std::string path, HttpResponse response);
    void On(std::string path, Handler handler);
    void QueueResponse(std::string path, HttpResponse response);
    void OnAny(Handler handler);

    std::vector<HttpRequest> Requests() const;
    bool WaitForRequests(std::size_t n, Millis timeout = Millis(5000)) const;
    std::optional<HttpRequest> WaitForRequest(std::string_view path, Millis timeout = Millis(5000)) const;

    static constexpr std::size_t kMaxHead = 65536;
    static constexpr std::size_t kMaxBody = 16u << 20;

private:
    struct HttpState : ConnState {
        Clock::time_point busyUntil{};   // keeps responses on one connection in order
        bool closeAfter = false;
    };
    struct Pending {
        std::size_t serial;
        HttpRequest request;
        bool last = false;   // the connection closes after its response
    };

    void OnAccept(Conn& c) override;
    void OnInput(Conn& c) override;
    void OnRound(Lock& lock) override;
    HttpResponse Choose(const HttpRequest& r, Lock& lock);

    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::deque<HttpResponse>> queued_;
    Handler anyHandler_;
    std::vector<HttpRequest> requests_;
    std::deque<Pending> pending_;
};

} // namespace peer

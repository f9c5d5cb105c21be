/*
 * Turns the bytes of a connection into requests and answers them from a script. OnInput cuts
 * complete requests out of the input buffer, records them in requests_ and puts them in pending_;
 * OnRound later takes them from there in arrival order, lets Choose pick a response and writes its
 * encoded bytes with the wanted pacing. The script and both request lists are shared with the
 * test's thread under mutex_, which Choose gives up while a handler runs. OnInput takes no lock
 * itself, so its caller must hold it.
 */
#include "tests/peer/HttpServer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace peer {

namespace {

// The sizes are compared first because std::equal reads b for as many characters as a has. The
// casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Phrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // A code without an entry still gets a phrase: 418 goes out as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

std::string PathOf(const std::string& target)
{
    if (target.size() > 7 && EqualNoCase(target.substr(0, 7), "http://")) {
        auto slash = target.find('/', 7);
        return slash == std::string::npos ? "/" : target.substr(slash);
    }
    return target;
}

std::string Hexadecimal(std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The loop runs at least once, so 0 gives "0". Digits come lowest first and go in at the
    // front: 26 gives "a", then "1a".
    do {
        out.insert(out.begin(), digits[n & 15]);
        n >>= 4;
    } while (n);
    return out;
}

} // namespace

std::optional<std::string> HttpRequest::Header(std::string_view name) const
{
    for (const std::string& line : headerLines) {
        auto colon = line.find(':');
        if (colon == std::string::npos || !EqualNoCase(std::string_view(line).substr(0, colon), name))
            continue;
        // For "Cookie: b=2" the colon is at 6 and the value starts at 8. A line that ends with its
        // colon gives an empty value, not nullopt.
        std::size_t start = colon + 1;
        if (start < line.size() && line[start] == ' ')
            ++start;
        return line.substr(start);
    }
    return std::nullopt;
}

HttpResponse HttpResponse::Ok(std::string body, std::string contentType)
{
    HttpResponse r;
    r.body = std::move(body);
    r.headers.push_back("Content-Type: " + std::move(contentType));
    return r;
}

HttpResponse HttpResponse::Status(int status, std::string body)
{
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpResponse HttpResponse::Redirect(std::string location, int status)
{
    HttpResponse r;
    r.status = status;
    r.headers.push_back("Location: " + std::move(location));
    return r;
}

HttpResponse HttpResponse::Raw(std::string bytes, bool close)
{
    HttpResponse r;
    r.raw = ToBytes(bytes);
    r.close = close;
    return r;
}

Bytes HttpResponse::Encode(bool head) const
{
    // Raw bytes go out untouched, so head has no effect on them.
    if (raw)
        return *raw;
    std::string text = version + " " + std::to_string(status) + " " + (reason.empty() ? Phrase(status) : reason) + "\r\n";
    for (const std::string& h : headers)
        text += h + "\r\n";
    // Chunked wins over contentLength, so the two headers are not sent together. A HEAD answer
    // carries the same header as the full one.
    if (chunked)
        text += "Transfer-Encoding: chunked\r\n";
    else if (contentLength)
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n";
    if (!head) {
        if (chunked) {
            // 11 bytes with chunkSize 5 give chunks of 5, 5 and 1. An empty body skips the loop
            // and sends just the closing zero chunk.
            std::size_t size = chunkSize ? chunkSize : std::max<std::size_t>(body.size(), 1);
            for (std::size_t at = 0; at < body.size(); at += size) {
                std::size_t n = std::min(size, body.size() - at);
                text += Hexadecimal(n) + "\r\n" + body.substr(at, n) + "\r\n";
            }
            text += "0\r\n\r\n";
        } else {
            text += body;
        }
    }
    return ToBytes(text);
}

HttpServer::HttpServer() : PeerServer("http server") {}

// Stops the server here, while the handlers and lists that the overrides use still exist; the base
// destructor would run after they are gone.
HttpServer::~HttpServer() { Stop(); }

void HttpServer::On(std::string path, HttpResponse response)
{
    // The handler owns its copy of the response and returns it for each request, whereas a queued
    // response is used up by one.
    On(std::move(path), [response = std::move(response)](const HttpRequest&) { return response; });
}

void HttpServer::On(std::string path, Handler handler)
{
    Lock lock(mutex_);
    handlers_[std::move(path)] = std::move(handler);
}

void HttpServer::QueueResponse(std::string path, HttpResponse response)
{
    Lock lock(mutex_);
    queued_[std::move(path)].push_back(std::move(response));
}

void HttpServer::OnAny(Handler handler)
{
    Lock lock(mutex_);
    anyHandler_ = std::move(handler);
}

// OnInput and OnRound cast and use this state without a check, so it has to exist before the first
// input.
void HttpServer::OnAccept(Conn& c) { c.state = std::make_unique<HttpState>(); }

void HttpServer::OnInput(Conn& c)
{
    HttpState& s = static_cast<HttpState&>(*c.state);
    // Several requests may arrive in one read, so the loop goes on until the buffer holds no
    // complete one. After a request that ends the connection, later bytes are left alone.
    while (!c.abort && !s.closeAfter) {
        // Made anew on each pass, because the erase below invalidates a view into c.in.
        std::string_view text(reinterpret_cast<const char*>(c.in.data()), c.in.size());
        auto end = text.find("\r\n\r\n");
        if (end == std::string_view::npos) {
            if (c.in.size() > kMaxHead) {
                Problem("HTTP request head over " + std::to_string(kMaxHead) + " bytes");
                CloseConn(c, false);
            }
            return;
        }
        HttpRequest r;
        r.connection = std::size_t(c.index);
        r.rawHead = std::string(text.substr(0, end + 4));
        std::size_t at = 0;
        bool first = true;
        // end is the CR LF that finishes the last line, so eol is found for that line too, and at
        // then passes end.
        while (at < end) {
            auto eol = text.find("\r\n", at);
            std::string line(text.substr(at, eol - at));
            at = eol + 2;
            if (first)
                r.requestLine = line;
            else
                r.headerLines.push_back(line);
            first = false;
        }
        // The target lies between the first and the last blank: "GET /a HTTP/1.1" has them at 3
        // and 6, which leaves "/a". A line with fewer than two blanks is refused.
        auto sp1 = r.requestLine.find(' ');
        auto sp2 = r.requestLine.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) {
            Problem("malformed HTTP request line: " + r.requestLine);
            CloseConn(c, false);
            return;
        }
        r.method = r.requestLine.substr(0, sp1);
        r.target = r.requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        r.version = r.requestLine.substr(sp2 + 1);
        r.path = PathOf(r.target);
        std::size_t bodySize = 0;
        if (auto length = r.Header("Content-Length")) {
            bodySize = std::size_t(std::strtoull(length->c_str(), nullptr, 10));
            if (bodySize > kMaxBody) {
                Problem("HTTP request body over the peer's limit");
                CloseConn(c, false);
                return;
            }
        }
        std::size_t headSize = end + 4;
        // Nothing has been erased yet, so the head is simply parsed again when more of the body
        // has come.
        if (c.in.size() < headSize + bodySize)
            return;
        r.body.assign(c.in.begin() + headSize, c.in.begin() + headSize + bodySize);
        c.in.erase(c.in.begin(), c.in.begin() + headSize + bodySize);
        // HTTP/1.0 closes unless keep-alive is asked for; other versions stay open unless close
        // is.
        auto connection = r.Header("Connection");
        if ((connection && EqualNoCase(*connection, "close")) ||
            (r.version == "HTTP/1.0" && !(connection && EqualNoCase(*connection, "keep-alive"))))
            s.closeAfter = true;
        requests_.push_back(r);
        // Keeps the connection's serial instead of a reference, since the answer is made later, in
        // OnRound.
        pending_.push_back(Pending{c.serial, std::move(r), s.closeAfter});
    }
}

// Expects the lock held and hands it back held, also when the handler throws.
HttpResponse HttpServer::Choose(const HttpRequest& r, Lock& lock)
{
    std::string bare = r.path.substr(0, r.path.find('?'));
    // For "/a?x=1" the full path is tried first, then "/a". Without a query both keys are the same
    // and the second pass finds nothing new.
    for (const std::string& key : {r.path, bare}) {
        auto q = queued_.find(key);
        // A used-up queue stays in the map, so an empty one must fall through to the handlers.
        if (q != queued_.end() && !q->second.empty()) {
            HttpResponse out = std::move(q->second.front());
            q->second.pop_front();
            return out;
        }
    }
    // A copy, because On may replace the map's entry while the lock is released.
    Handler handler;
    if (auto h = handlers_.find(r.path); h != handlers_.end())
        handler = h->second;
    else if (auto h2 = handlers_.find(bare); h2 != handlers_.end())
        handler = h2->second;
    else
        handler = anyHandler_;
    if (!handler)
        return HttpResponse::Status(404, "not found");
    lock.unlock();
    HttpResponse out;
    try {
        out = handler(r);
    } catch (...) {
        lock.lock();
        throw;
    }
    lock.lock();
    return out;
}

void HttpServer::OnRound(Lock& lock)
{
    while (!pending_.empty()) {
        // Taken off the queue before Choose, which may release the lock.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        HttpResponse response = Choose(p.request, lock);
        Conn& c = *conns_[p.serial];
        // Checked after Choose, as the connection may have ended while a handler ran. A queued
        // response is used up even then.
        if (c.closed || c.abort)
            continue;
        HttpState& s = static_cast<HttpState&>(*c.state);
        Clock::time_point now = Clock::now();
        WritePacing pacing = response.pacing;
        // A response starts no earlier than the one before it. If the first waits 300 ms and a
        // second without delay follows 10 ms later, the second gets a delay of 290 ms. Rounding up
        // keeps it from starting too early.
        Clock::time_point due = std::max(now + pacing.delay, s.busyUntil);
        pacing.delay = std::chrono::ceil<Millis>(due - now);
        s.busyUntil = due;
        Write(c, response.Encode(EqualNoCase(p.request.method, "HEAD")), pacing);
        if (response.close || p.last)
            CloseConn(c, true);
    }
}

std::vector<HttpRequest> HttpServer::Requests() const
{
    Lock lock(mutex_);
    return requests_;
}

bool HttpServer::WaitForRequests(std::size_t n, Millis timeout) const
{
    return WaitFor(timeout, [&] { return requests_.size() >= n; });
}

std::optional<HttpRequest> HttpServer::WaitForRequest(std::string_view path, Millis timeout) const
{
    std::optional<HttpRequest> found;
    WaitFor(timeout, [&] {
        for (const HttpRequest& r : requests_)
            if (r.path == path || r.path.substr(0, r.path.find('?')) == path) {
                // Copied inside the predicate, so the result stays valid when requests_ grows.
                found = r;
                return true;
            }
        return false;
    });
    return found;
}

} // namespace peer

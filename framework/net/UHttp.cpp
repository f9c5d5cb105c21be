#include "framework/net/UHttp.h"

#include "framework/base/CPtrList.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UTimer.h"
#include "framework/net/CCookieList.h"
#include "framework/net/CHttpReplyReader.h"
#include "framework/net/UHttpText.h"
#include "framework/net/UTransport.h"

#include <cstring>
#include <new>
#include <vector>

using namespace UHttpText;

namespace {

constexpr Uint32 kCloseWaitMs = 5000;

struct SExtraLine {
    std::string text;
    std::string echoHost; // not empty: echoed from a reply of this host
};

bool IsBreak(Uint8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '?' || c == '+' || c == '&'; }
bool IsDelimiter(Uint8 c) { return IsBreak(c) || c == '/'; }

std::string Text(CPstr p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string(); }

// Stores a caller's text, cut at capacity and at the first line end.
void StoreLine(Uint8* field, Uint32 capacity, CPstr text)
{
    if (!text || text[0] == 0) {
        field[0] = 0;
        return;
    }
    Uint32 n = text[0];
    for (Uint32 i = 0; i < n; ++i)
        if (text[1 + i] == '\r' || text[1 + i] == '\n') {
            n = i;
            break;
        }
    SetPstr(field, capacity, text + 1, n);
}

bool HasControl(const std::string& s)
{
    for (char c : s)
        if (Uint8(c) < 0x20 || Uint8(c) == 0x7F)
            return true;
    return false;
}

// "name[:port]" → name and port (80 when none); false for a bad port.
bool SplitHostPort(const std::string& hostText, std::string& outName, Uint16& outPort)
{
    size_t colon = hostText.rfind(':');
    outPort = 80;
    outName = hostText;
    if (colon == std::string::npos)
        return !outName.empty();
    outName = hostText.substr(0, colon);
    std::string digits = hostText.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || outName.empty())
        return false;
    Uint32 port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        port = port * 10 + Uint32(c - '0');
    }
    if (port == 0 || port > 65535)
        return false;
    outPort = Uint16(port);
    return true;
}

// The request target as it goes on the wire: bytes that would end or split
// the request line, and bytes outside ASCII, are percent-encoded.
std::string EncodeTarget(const std::string& target)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(target.size());
    for (char ch : target) {
        Uint8 c = Uint8(ch);
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

struct SHttpRec : CHttpReplyReader::Handler {
    TTransport transport = nullptr;
    TMessageProc proc = nullptr;
    void* object = nullptr;
    STimer* timer = nullptr;
    std::string request;     // waiting to be sent when the connection is up
    CHttpReplyReader reply;
    Uint8 version = 1;
    bool head = false;
    Uint32 redirects = 0;
    Uint8 host[256] = {};
    Uint8 path[256] = {};
    Uint8 referer[64] = {};
    Uint8 userAgent[128] = {};
    Uint8 extraHeader[256] = {};
    std::vector<SExtraLine> extraLines;

    SHttpRec() { reply.SetHandler(this); }

    std::string HostName() const
    {
        std::string name, text = Text(host);
        Uint16 port;
        SplitHostPort(text, name, port);
        for (char& c : name)
            c = char(Lower(Uint8(c)));
        return name.empty() ? text : name;
    }

    void OnSetCookie(const Uint8* value, Uint32 length) override
    {
        std::string name = HostName();
        gCookieList.AddFromHeader(value, length, reinterpret_cast<const Uint8*>(name.data()), Uint32(name.size()),
                                  path + 1, path[0]);
    }

    void OnEchoLine(const Uint8* line, Uint32 length) override
    {
        std::string text(reinterpret_cast<const char*>(line), length);
        if (HasControl(text))
            return;
        extraLines.push_back({text, HostName()});
    }
};

namespace {

void TransportProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

void Post(THttp ctx, Uint32 id, const void* data = nullptr, Uint32 size = 0)
{
    if (ctx->proc)
        UApplication::PostMessage(id, data, size, 0, ctx->proc, ctx->object, ctx);
}

void DisposeTransport(THttp ctx)
{
    if (!ctx->transport)
        return;
    TTransport t = ctx->transport;
    ctx->transport = nullptr;
    UApplication::FlushMessages(TransportProc, ctx, t);
    UTransport::Dispose(t);
}

void DisposeTimer(THttp ctx)
{
    STimer* timer = ctx->timer;
    ctx->timer = nullptr;
    UTimer::Dispose(timer);
}

void ResetReply(THttp ctx)
{
    ctx->reply.Reset(ctx->head);
}

void TimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
{
    THttp ctx = static_cast<THttp>(object);
    if (id != kMsgTimer || !ctx || ref != ctx->timer)
        return;
    DisposeTimer(ctx);
    ctx->reply.MarkDone();
    Post(ctx, kMsgTransportClosed);
}

void Connect(THttp ctx, const std::string& hostName, Uint16 port, Uint32 timeoutSeconds)
{
    STransportAddress address;
    Uint32 size = UTransport::MakeAddress(address, hostName.data(), Uint32(hostName.size()), port);
    DisposeTransport(ctx);
    TTransport t = UTransport::New(1, true, 0);
    FailNil(t);
    ctx->transport = t;
    UTransport::SetMessageHandler(t, TransportProc, ctx);
    UTransport::Connect(t, &address, size, timeoutSeconds);
}

void Complete(THttp ctx, Uint32 id, const void* data, Uint32 size)
{
    if (!ctx->reply.IsDone()) {
        Post(ctx, id, data, size);
        return;
    }
    DisposeTimer(ctx);
    if (ctx->reply.IsBroken())
        DisposeTransport(ctx);
    Post(ctx, kMsgTransportClosed);
}

void Receive(THttp ctx, Uint32 id, const void* data, Uint32 size)
{
    TTransport t = ctx->transport;
    Uint32 n = UTransport::GetReceiveSize(t);
    if (n == 0) {
        if (!UTransport::IsConnected(t)) {
            if (ctx->reply.HasHeaderLine()) {
                ctx->reply.ConnectionClosed();
            } else if (!ctx->timer) {
                // closed before a header line: give late bytes a moment
                ctx->timer = UTimer::New(TimerProc, ctx);
                UTimer::Start(ctx->timer, kCloseWaitMs, false);
                return;
            }
        }
        Complete(ctx, id, data, size);
        return;
    }
    Uint32 room = ctx->reply.GetRoom();
    if (n > room)
        n = room + 1; // one byte more than fits lets the reader see it is too large
    try {
        Uint8* into = ctx->reply.Reserve(n);
        Uint32 got = UTransport::Receive(t, into, n);
        ctx->reply.Commit(got);
        ctx->reply.Process();
    } catch (const SError&) {
        DisposeTransport(ctx);
        ResetReply(ctx);
        ctx->reply.MarkDone();
        Complete(ctx, id, data, size);
        return;
    }
    if (!ctx->reply.IsDone() && !UTransport::IsConnected(t))
        ctx->reply.ConnectionClosed();
    Complete(ctx, id, data, size);
}

void TransportProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
{
    THttp ctx = static_cast<THttp>(object);
    if (!ctx || !ctx->transport || ref != ctx->transport) {
        return; // a message of a connection already replaced
    }
    switch (id) {
    case kMsgTransportConnected:
        if (!ctx->request.empty() && UTransport::IsConnected(ctx->transport)) {
            UTransport::Send(ctx->transport, ctx->request.data(), Uint32(ctx->request.size()));
            ctx->request.clear();
            ResetReply(ctx);
        }
        Post(ctx, id, data, size);
        break;
    case kMsgTransportConnectFailed:
        DisposeTransport(ctx);
        ResetReply(ctx);
        Post(ctx, id, data, size);
        break;
    case kMsgTransportData:
    case kMsgTransportClosed:
        if (ctx->reply.IsDone() || !ctx->request.empty())
            Post(ctx, id, data, size);
        else
            Receive(ctx, id, data, size);
        break;
    default:
        Post(ctx, id, data, size);
        break;
    }
}

} // namespace

THttp UHttp::New()
{
    try {
        return new SHttpRec;
    } catch (const std::bad_alloc&) {
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
}

void UHttp::Dispose(THttp ctx)
{
    if (!ctx)
        return;
    if (ctx->proc)
        UApplication::FlushMessages(ctx->proc, ctx->object, ctx);
    DisposeTimer(ctx);
    DisposeTransport(ctx);
    delete ctx;
}

void UHttp::SetMessageHandler(THttp ctx, TMessageProc proc, void* object)
{
    FailNil(ctx);
    ctx->proc = proc;
    ctx->object = object;
}

bool UHttp::IsConnected(THttp ctx)
{
    FailNil(ctx);
    return ctx->transport && UTransport::IsConnected(ctx->transport);
}

bool UHttp::IsDone(THttp ctx)
{
    FailNil(ctx);
    return ctx->reply.IsDone();
}

bool UHttp::IsStatusError(THttp ctx)
{
    FailNil(ctx);
    return ctx->reply.IsStatusError();
}

Uint16 UHttp::GetStatus(THttp ctx)
{
    FailNil(ctx);
    return ctx->reply.GetStatus();
}

Uint32 UHttp::GetRedirectCount(THttp ctx)
{
    FailNil(ctx);
    return ctx->redirects;
}

const Uint8* UHttp::GetBody(THttp ctx, Uint32& outSize, char* contentTypeOut)
{
    FailNil(ctx);
    if (contentTypeOut)
        std::memcpy(contentTypeOut, ctx->reply.GetContentType(), 32);
    return ctx->reply.GetBody(outSize);
}

bool UHttp::GetURL(THttp ctx, Pstr out, Uint32 outSize)
{
    FailNil(ctx);
    if (ctx->host[0] == 0 || !out || outSize == 0)
        return false;
    std::string url = "http://" + Text(ctx->host) + Text(ctx->path);
    SetPstr(out, outSize, url.data(), Uint32(url.size()));
    return true;
}

bool UHttp::GetLocation(THttp ctx, Pstr out, Uint32 outSize)
{
    FailNil(ctx);
    CPstr location = ctx->reply.GetLocation();
    if (location[0] == 0 || !out || outSize == 0)
        return false;
    SetPstr(out, outSize, location + 1, location[0]);
    return true;
}

void UHttp::SetReferer(THttp ctx, CPstr text)
{
    FailNil(ctx);
    StoreLine(ctx->referer, sizeof(ctx->referer), text);
}

void UHttp::SetUserAgent(THttp ctx, CPstr text)
{
    FailNil(ctx);
    StoreLine(ctx->userAgent, sizeof(ctx->userAgent), text);
}

void UHttp::SetExtraHeader(THttp ctx, CPstr text)
{
    FailNil(ctx);
    StoreLine(ctx->extraHeader, sizeof(ctx->extraHeader), text);
}

void UHttp::SetExtraHeaderLines(THttp ctx, const CPtrList* list)
{
    FailNil(ctx);
    ctx->extraLines.clear();
    if (!list)
        return;
    for (Uint32 i = 1; i <= list->GetCount(); ++i) {
        Uint8 line[256];
        StoreLine(line, sizeof(line), static_cast<CPstr>(list->GetItem(i)));
        ctx->extraLines.push_back({Text(line), std::string()});
    }
}

void UHttp::SetMaxBodySize(THttp ctx, Uint32 maxBytes)
{
    FailNil(ctx);
    ctx->reply.SetMaxBody(maxBytes);
}

CPstr UHttp::GetHost(THttp ctx)
{
    FailNil(ctx);
    return ctx->host;
}

CPstr UHttp::GetPath(THttp ctx)
{
    FailNil(ctx);
    return ctx->path;
}

bool UHttp::ParseURL(THttp ctx, CPstr urlPstr, bool& outSameHost)
{
    FailNil(ctx);
    outSameHost = false;
    if (!urlPstr)
        return false;
    const Uint8* url = urlPstr + 1;
    Uint32 n = urlPstr[0];
    bool absolute = n > 7 && BeginsNoCase(url, n, "http://");
    if (ctx->host[0] == 0 && !absolute)
        return false;

    std::string newPath, rest, newHost;
    if (absolute) {
        Uint32 start = 7, end = start;
        while (end < n && !IsDelimiter(url[end]))
            ++end;
        newHost.assign(reinterpret_cast<const char*>(url + start), end - start);
        std::string name;
        Uint16 port;
        if (!SplitHostPort(newHost, name, port) || HasControl(newHost) || newHost.find('@') != std::string::npos)
            return false;
        if (end >= n || url[end] != '/')
            newPath = "/";
        rest.assign(reinterpret_cast<const char*>(url + end), n - end);
        outSameHost = ctx->host[0] != 0 && EqualNoCase(ctx->host + 1, ctx->host[0], newHost.data(), Uint32(newHost.size()));
    } else {
        outSameHost = true;
        const Uint8* current = ctx->path + 1;
        Uint32 i = 0, j = 0;
        while (i < ctx->path[0] && !IsBreak(current[i]))
            ++i;
        while (j < n && !IsBreak(url[j]))
            ++j;
        auto previousSlash = [](const Uint8* text, Uint32 before) {
            while (before > 0) {
                --before;
                if (text[before] == '/')
                    return before;
            }
            return Uint32(0);
        };
        if (n > 0 && url[0] == '/') {
            i = 0; // a path from the root replaces the whole path
        } else {
            if (i > 0)
                i = previousSlash(current, i);
            while (i > 0 && j > 0) {
                j = previousSlash(url, j);
                if (url[j] == '/')
                    i = previousSlash(current, i);
            }
        }
        newPath.assign(reinterpret_cast<const char*>(current), i);
        if (n >= 3 && url[0] == '.' && url[1] == '.' && url[2] == '/') {
            rest.assign(reinterpret_cast<const char*>(url + 2), n - 2);
        } else {
            rest.assign(reinterpret_cast<const char*>(url), n);
            if (n == 0 || url[0] != '/')
                newPath += '/';
        }
    }
    if (!outSameHost)
        SetPstr(ctx->host, sizeof(ctx->host), newHost.data(), Uint32(newHost.size()));
    std::string full = newPath + rest;
    SetPstr(ctx->path, sizeof(ctx->path), full.data(), Uint32(full.size()));
    return true;
}

bool UHttp::BuildRequest(THttp ctx, bool keepAlive, bool viaProxy, std::string& out)
{
    FailNil(ctx);
    try {
        std::string hostText = Text(ctx->host), pathText = Text(ctx->path);
        std::string target = pathText.empty() ? "/" : pathText;
        if (viaProxy) {
            target = "http://" + hostText + pathText;
            if (target.size() > 255)
                target.resize(255);
        }
        out.clear();
        out += ctx->head ? "HEAD " : "GET ";
        out += EncodeTarget(target);
        out += ctx->version == 2 ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n";
        if (ctx->referer[0])
            out += "Referer: " + Text(ctx->referer) + "\r\n";
        if (keepAlive)
            out += viaProxy ? "Proxy-Connection: Keep-Alive\r\n" : "Connection: Keep-Alive\r\n";
        if (ctx->userAgent[0])
            out += "User-Agent: " + Text(ctx->userAgent) + "\r\n";
        out += "Pragma: no-cache\r\n";
        out += "Host: " + hostText + "\r\n";
        out += "Accept: text/*, image/*, */*\r\n";
        out += "Accept-Language: en\r\n";
        out += "Accept-Charset: iso-8859-1,*,utf-8\r\n";
        std::string name = ctx->HostName();
        out += gCookieList.MakeCookieLine(reinterpret_cast<const Uint8*>(name.data()), Uint32(name.size()),
                                          ctx->path + 1, ctx->path[0]);
        for (const SExtraLine& line : ctx->extraLines)
            if (!line.text.empty() && (line.echoHost.empty() || line.echoHost == name))
                out += line.text + "\r\n";
        if (ctx->extraHeader[0])
            out += Text(ctx->extraHeader) + "\r\n";
        out += "\r\n";
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

bool UHttp::Request(THttp ctx, CPstr url, Uint8 version, bool keepAlive, bool head, Uint32 timeoutSeconds)
{
    FailNil(ctx);
    // a request after a reply that named a Location follows a redirect
    bool followsRedirect = ctx->reply.GetLocation()[0] != 0;
    ctx->redirects = followsRedirect ? ctx->redirects + 1 : 0;
    // the connection carries this request only when the last reply ended cleanly
    bool reusable = ctx->transport && UTransport::IsConnected(ctx->transport) && ctx->reply.IsDone()
        && !ctx->reply.IsBroken();

    DisposeTimer(ctx); // a close-wait of the last reply must not end this one
    ctx->head = head;
    ResetReply(ctx);
    ctx->request.clear();
    if (version == 1 || version == 2)
        ctx->version = version;
    if (!ctx->proc)
        return false;
    if (ctx->redirects > kMaxRedirects)
        return false;

    bool sameHost;
    if (!ParseURL(ctx, url, sameHost))
        return false;

    std::string hostName, hostText = Text(ctx->host);
    Uint16 port;
    if (!SplitHostPort(hostText, hostName, port))
        return false;

    char proxy[256];
    Uint32 proxyLength = UTransport::GetSystemProxy(1, proxy, sizeof(proxy) - 1, hostText.data(), Uint32(hostText.size()));
    std::string proxyName, ignored;
    Uint16 proxyPort = 80;
    if (proxyLength) {
        std::string proxyText(proxy, proxyLength);
        proxyName = proxyText.substr(0, proxyText.find(':'));
        if (!SplitHostPort(proxyText, ignored, proxyPort))
            proxyPort = 80;
        if (proxyName.empty())
            proxyLength = 0;
    }

    std::string text;
    bool built = BuildRequest(ctx, keepAlive, proxyLength != 0, text);
    ctx->extraHeader[0] = 0;
    ctx->extraLines.clear();
    if (!built)
        return false;
    ctx->request.swap(text);

    if (sameHost && reusable) {
        UApplication::PostMessage(kMsgTransportConnected, nullptr, 0, 0, TransportProc, ctx, ctx->transport);
    } else if (proxyLength) {
        Connect(ctx, proxyName, proxyPort, timeoutSeconds);
    } else {
        Connect(ctx, hostName, port, timeoutSeconds);
    }
    return true;
}

bool UHttp::SaveCookies(SFileRef* ref)
{
    return gCookieList.Save(ref);
}

bool UHttp::LoadCookies(SFileRef* ref)
{
    return gCookieList.Load(ref);
}

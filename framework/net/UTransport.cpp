/*
 * Puts one interface in front of two transports, the regular one and the tunnel, and adds helpers
 * for addresses, proxy settings and URLs. A handle is a small record with the implementation's
 * pointer and a flag for its kind; New fills it, and the later calls pick the implementation by
 * that flag. Dispose and Abort both free the record too, so the handle is dead after either. The
 * helpers keep no state and work on counted bytes, not on terminated strings.
 */
#include "framework/net/UTransport.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/URegularTransport.h"
#include "framework/net/UTunnelTransport.h"
#include "platform/net.h"

#include <cstring>
#include <string>

// isRegular tells which type the untyped pointer really has. The two must always agree, since the
// casts in Regular and Tunnel check nothing.
struct STransportRec {
    void* implementation;
    bool isRegular;
};

namespace {

TRegularTransport Regular(TTransport t)
{
    return static_cast<TRegularTransport>(t->implementation);
}

TTunnelTransport Tunnel(TTransport t)
{
    return static_cast<TTunnelTransport>(t->implementation);
}

const Uint8* Bytes(const void* p)
{
    return static_cast<const Uint8*>(p);
}

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up compare as they are.
Uint8 Lower(Uint8 c)
{
    return c >= 'A' && c <= 'Z' ? Uint8(c + 32) : c;
}

bool EqualNoCase(const Uint8* a, const Uint8* b, Uint32 n)
{
    for (Uint32 i = 0; i < n; ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

bool StartsWithNoCase(const Uint8* text, Uint32 length, const char* prefix)
{
    Uint32 n = Uint32(std::strlen(prefix));
    // The length is tested first, so the comparison never reads past the end of a short text.
    return length >= n && EqualNoCase(text, Bytes(prefix), n);
}

// A proxy setting is often written as a URL: keep only its host:port.
std::string ProxyHostPort(const std::string& setting)
{
    std::string v = setting;
    std::size_t scheme = v.find("://");
    if (scheme != std::string::npos)
        v.erase(0, scheme + 3);
    // The path goes before the '@' is looked for, so an '@' in the path can't be taken for the end
    // of the user part.
    std::size_t slash = v.find('/');
    if (slash != std::string::npos)
        v.erase(slash);
    // The last '@' counts, so one inside a password goes with it: "me:p@w@cache:8080" gives
    // "cache:8080".
    std::size_t at = v.rfind('@');
    if (at != std::string::npos)
        v.erase(0, at + 1);
    return v;
}

} // namespace

// Services

bool UTransport::IsAvailable()
{
    return true;
}

void UTransport::Init()
{
    URegularTransport::Init();
    UTunnelTransport::Init();
}

void* UTransport::NewBuffer(Uint32 size)
{
    // Buffers come from the regular transport whichever kind will use them, so DisposeBuffer gives
    // them back there too.
    return URegularTransport::NewBuffer(size);
}

void UTransport::DisposeBuffer(void* buffer)
{
    URegularTransport::DisposeBuffer(buffer);
}

Uint32 UTransport::GetLocalAddress()
{
    return URegularTransport::GetLocalAddress();
}

Uint32 UTransport::MakeAddress(STransportAddress& out, Uint32 ipv4NetworkOrder, Uint16 port)
{
    // Clears the whole record, so bytes the chosen address form doesn't use are zero. Port and
    // address are stored as given, without swapping bytes.
    std::memset(&out, 0, sizeof out);
    out.type = kAddressTypeIPv4;
    out.port = port;
    out.ipv4 = ipv4NetworkOrder;
    return kTransportAddressIPv4Size;
}

Uint32 UTransport::MakeAddress(STransportAddress& out, const void* hostText, Uint32 length, Uint16 port)
{
    std::memset(&out, 0, sizeof out);
    // The length is kept in a single byte, so a longer name is cut to 255 bytes without an error.
    if (length > 255)
        length = 255;
    out.type = kAddressTypeText;
    out.port = port;
    out.host.length = Uint8(length);
    if (length)
        std::memcpy(out.host.text, hostText, length);
    // The size depends on the text's length. It belongs with the address when that is passed to
    // Connect.
    return TransportAddressTextSize(Uint8(length));
}

Uint32 UTransport::GetSystemProxy(Uint32 kind, void* buffer, Uint32 capacity, const void* host, Uint32 hostLength)
{
    static const char* const schemes[] = {"http", "https", "ftp", "gopher", "socks"};
    // kind counts from 1 in the order of the table: 1 is "http", 5 is "socks". The test keeps kind
    // - 1 inside it.
    if (kind < 1 || kind > 5 || !buffer)
        return 0;
    std::string value = ProxyHostPort(platform::net::ProxySetting(schemes[kind - 1]));
    if (value.empty())
        return 0;
    // A bypassed host gives 0, the same answer as no proxy set. Without a host the bypass list
    // isn't asked.
    if (host && hostLength) {
        std::string bypass = platform::net::NoProxy();
        if (IsProxyBypassed(bypass.data(), Uint32(bypass.size()), host, hostLength))
            return 0;
    }
    // A value longer than the buffer is cut, and no terminating zero is written; the result is the
    // count of bytes copied.
    Uint32 n = Uint32(value.size()) < capacity ? Uint32(value.size()) : capacity;
    std::memcpy(buffer, value.data(), n);
    return n;
}

// Entries are parted by commas, semicolons, blanks or tabs, and match the host itself or any name
// below it, ignoring case. For the host "a.lan:80", n is 5; the entry ".lan" loses its dot, len is
// 3, and h[1] is the '.' needed before the match. The host "wlan" fails, as h[0] is 'w'.
bool UTransport::IsProxyBypassed(const void* bypassList, Uint32 listLength, const void* host, Uint32 hostLength)
{
    if (!bypassList || !host)
        return false;
    const Uint8* h = Bytes(host);
    // The host without a port and without the dot of a fully qualified name.
    Uint32 n = 0;
    while (n < hostLength && h[n] != ':')
        ++n;
    if (n && h[n - 1] == '.')
        --n;
    if (n == 0)
        return false;
    const Uint8* list = Bytes(bypassList);
    Uint32 i = 0;
    while (i < listLength) {
        while (i < listLength && (list[i] == ',' || list[i] == ' ' || list[i] == '\t' || list[i] == ';'))
            ++i;
        Uint32 start = i;
        while (i < listLength && list[i] != ',' && list[i] != ' ' && list[i] != '\t' && list[i] != ';')
            ++i;
        const Uint8* e = list + start;
        Uint32 len = i - start;
        if (len == 1 && e[0] == '*')
            return true;
        // An entry may carry a port; the port does not narrow the match here.
        Uint32 colon = 0;
        while (colon < len && e[colon] != ':')
            ++colon;
        len = colon;
        if (len >= 2 && e[0] == '*' && e[1] == '.') {
            e += 2;
            len -= 2;
        } else if (len >= 1 && e[0] == '.') {
            e += 1;
            len -= 1;
        }
        if (len && e[len - 1] == '.')
            --len;
        // Separators at the list's end and entries such as "." or ":80" leave nothing to compare.
        if (len == 0)
            continue;
        if (n == len && EqualNoCase(h, e, len))
            return true;
        // n > len comes first, because n - len - 1 would wrap around for a host no longer than the
        // entry.
        if (n > len && h[n - len - 1] == '.' && EqualNoCase(h + n - len, e, len))
            return true;
    }
    return false;
}

// Skips leading blanks and copies up to the next blank or the capacity, without a terminating
// zero. A byte that isn't graphic becomes 'x', so the word keeps its length. The first parameter
// is unused.
Uint32 UTransport::CopyFirstWord(Int16, const void* text, Uint32 length, void* buffer, Uint32 capacity)
{
    if (!text || !buffer)
        return 0;
    const Uint8* t = Bytes(text);
    Uint32 i = 0;
    while (i < length && UText::IsBlank(t[i]))
        ++i;
    Uint32 start = i;
    while (i < length && !UText::IsBlank(t[i]))
        ++i;
    Uint32 n = i - start;
    if (n > capacity)
        n = capacity;
    Uint8* out = static_cast<Uint8*>(buffer);
    for (Uint32 k = 0; k < n; ++k)
        out[k] = UText::IsGraphic(t[start + k]) ? t[start + k] : Uint8('x');
    return n;
}

// Returns 0 when the text names no port, but raises when something follows the last ':' that isn't
// a port from 1 to 65535, or when nothing follows it.
Uint32 UTransport::ParsePort(Int16, const void* text, Uint32 length)
{
    if (!text || length == 0)
        return 0;
    const Uint8* t = Bytes(text);
    Uint32 colon = length;
    while (colon > 0 && t[colon - 1] != ':')
        --colon;
    // colon is the index just past the last ':'. In "host:5500" it is 5, which leaves count 4 and
    // the value 5500.
    if (colon <= 1)
        return 0; // no ':' or the ':' first
    const Uint8* digits = t + colon;
    Uint32 count = length - colon;
    // At most five digits keep v at 99999 or less, so it can't overflow before the range test
    // below.
    if (count == 0 || count > 5)
        Fail(kErrorClassNetwork, kErrorHostNotFound);
    Uint32 v = 0;
    for (Uint32 k = 0; k < count; ++k) {
        if (digits[k] < '0' || digits[k] > '9')
            Fail(kErrorClassNetwork, kErrorHostNotFound);
        v = v * 10 + Uint32(digits[k] - '0');
    }
    if (v == 0 || v > 65535)
        Fail(kErrorClassNetwork, kErrorHostNotFound);
    return v;
}

// Takes what lies between the scheme and the next '/' or the end, with any user part and port
// still in it. The slashes after the colon are optional: "ftp:abc/d" gives offset 4 and length 3.
// True doesn't promise a host, as a third slash gives length 0.
bool UTransport::FindURLHost(const void* text, Uint32 length, Uint32& outHostOffset, Uint32& outHostLength)
{
    outHostOffset = outHostLength = 0;
    if (!text)
        return false;
    const Uint8* t = Bytes(text);
    Uint32 colon = 0;
    while (colon < length && t[colon] != ':')
        ++colon;
    // The first test keeps the subtraction from wrapping, and the second makes sure t[colon + 1]
    // exists. A backslash after the colon marks a drive path such as "C:\dir", not a URL.
    if (colon >= length || length - colon - 1 < 2 || t[colon + 1] == '\\')
        return false;
    Uint32 i = colon + 1;
    if (t[i] == '/') {
        ++i;
        if (i < length && t[i] == '/')
            ++i;
    }
    Uint32 start = i;
    while (i < length && t[i] != '/')
        ++i;
    outHostOffset = start;
    outHostLength = i - start;
    return true;
}

// Offsets count from the start of the text, and a part that is absent has length 0.
// "x:me:pw@box/dir" gives user 2/2, password 5/2, host 8/3 and path 12/3 as offset/length. A port
// stays in the host part.
bool UTransport::SplitURL(const void* text, Uint32 length, Uint32& outUserOffset, Uint32& outUserLength,
    Uint32& outPasswordOffset, Uint32& outPasswordLength, Uint32& outHostOffset, Uint32& outHostLength,
    Uint32& outPathOffset, Uint32& outPathLength)
{
    outUserOffset = outUserLength = outPasswordOffset = outPasswordLength = 0;
    outHostOffset = outHostLength = outPathOffset = outPathLength = 0;
    Uint32 start, authority;
    if (!FindURLHost(text, length, start, authority))
        return false;
    const Uint8* t = Bytes(text);
    Uint32 end = start + authority;
    // The '/' itself belongs to neither part: the path begins after it.
    if (end < length) {
        outPathOffset = end + 1;
        outPathLength = length - end - 1;
    }
    // The first '@' ends the user part here, so one in a password must not be written as it is.
    Uint32 at = start;
    while (at < end && t[at] != '@')
        ++at;
    if (at == end) {
        outHostOffset = start;
        outHostLength = authority;
        return true;
    }
    outHostOffset = at + 1;
    outHostLength = end - at - 1;
    // Searched only up to the '@', so the colon of a port after the host isn't taken for the start
    // of a password.
    Uint32 colon = start;
    while (colon < at && t[colon] != ':')
        ++colon;
    outUserOffset = start;
    outUserLength = colon - start;
    if (colon < at) {
        outPasswordOffset = colon + 1;
        outPasswordLength = at - colon - 1;
    }
    return true;
}

// Accepts three schemes in any letter case, and only with something after them.
bool UTransport::IsLaunchableURL(const void* text, Uint32 length)
{
    const Uint8* t = Bytes(text);
    if (!t)
        return false;
    Uint32 skip;
    if (StartsWithNoCase(t, length, "http://"))
        skip = 7;
    else if (StartsWithNoCase(t, length, "https://"))
        skip = 8;
    else if (StartsWithNoCase(t, length, "mailto:"))
        skip = 7;
    else
        return false;
    if (length == skip)
        return false;
    for (Uint32 i = 0; i < length; ++i) {
        // Only 0x21 to 0x7E pass, so a blank, a control byte or a byte outside ASCII anywhere
        // refuses the whole text.
        if (t[i] <= 0x20 || t[i] >= 0x7F)
            return false;
    }
    return true;
}

// The facade

TTransport UTransport::New(Uint32 kind, bool isRegular, Uint32 argument)
{
    STransportRec* t = static_cast<STransportRec*>(UMemory::NewClear(sizeof(STransportRec)));
    // The record exists before its implementation, so it must be freed here if making that one
    // throws.
    try {
        if (isRegular)
            t->implementation = URegularTransport::New(kind);
        else
            t->implementation = UTunnelTransport::New(kind, argument);
    } catch (...) {
        UMemory::Dispose(t);
        throw;
    }
    t->isRegular = isRegular;
    return t;
}

namespace {

// Ends the implementation first, by Abort or Dispose as asked, then frees the record that pointed
// to it. Null is let through, while the forwarded calls check for it with FailNil.
void Release(TTransport t, bool reset)
{
    if (!t)
        return;
    if (t->isRegular)
        reset ? URegularTransport::Abort(Regular(t)) : URegularTransport::Dispose(Regular(t));
    else
        reset ? UTunnelTransport::Abort(Tunnel(t)) : UTunnelTransport::Dispose(Tunnel(t));
    UMemory::Dispose(t);
}

} // namespace

void UTransport::Dispose(TTransport t)
{
    Release(t, false);
}

void UTransport::Abort(TTransport t)
{
    Release(t, true);
}

bool UTransport::IsRegular(TTransport t)
{
    FailNil(t);
    return t->isRegular;
}

// Expands to several statements that return by themselves, so it has to be the last thing in a
// function's body and can't stand under an if without braces. The caller's semicolon ends the last
// return. Only the chosen branch's arguments are evaluated.
#define FORWARD(regularCall, tunnelCall) \
    FailNil(t);                           \
    if (t->isRegular)                     \
        return URegularTransport::regularCall; \
    return UTunnelTransport::tunnelCall

void UTransport::SetMessageHandler(TTransport t, TMessageProc proc, void* object)
{
    // The handle t goes along as well, since the implementation otherwise knows only its own
    // pointer and not the one callers hold.
    FORWARD(SetMessageHandler(Regular(t), proc, object, t), SetMessageHandler(Tunnel(t), proc, object, t));
}

void UTransport::SetDataMonitor(TTransport t, TDataMonitorProc monitor)
{
    FORWARD(SetDataMonitor(Regular(t), monitor), SetDataMonitor(Tunnel(t), monitor));
}

void UTransport::PostMessage(TTransport t, Uint32 id, const void* data, Uint32 size, Int16 priority)
{
    FORWARD(PostMessage(Regular(t), id, data, size, priority), PostMessage(Tunnel(t), id, data, size, priority));
}

void UTransport::Connect(TTransport t, const STransportAddress* address, Uint32 size, Uint32 seconds)
{
    // seconds reaches the tunnel only; for a regular transport the value given here has no effect.
    // ConnectViaSocks passes it to both.
    FORWARD(Connect(Regular(t), address, size), Connect(Tunnel(t), address, size, seconds));
}

void UTransport::ConnectViaSocks(TTransport t, const STransportAddress* destination, Uint32 destinationSize,
    const STransportAddress* proxy, Uint32 proxySize, Uint32 seconds, Uint32 extra)
{
    FORWARD(ConnectViaSocks(Regular(t), destination, destinationSize, proxy, proxySize, seconds, extra),
        ConnectViaSocks(Tunnel(t), destination, destinationSize, proxy, proxySize, seconds, extra));
}

bool UTransport::IsConnected(TTransport t)
{
    FORWARD(IsConnected(Regular(t)), IsConnected(Tunnel(t)));
}

Uint16 UTransport::GetState(TTransport t)
{
    // The record holds no connection state of its own, so each query is answered by the
    // implementation at the time of the call.
    FORWARD(GetState(Regular(t)), GetState(Tunnel(t)));
}

void UTransport::Disconnect(TTransport t)
{
    FORWARD(Disconnect(Regular(t)), Disconnect(Tunnel(t)));
}

void UTransport::Send(TTransport t, const void* data, Uint32 count)
{
    FORWARD(Send(Regular(t), data, count), Send(Tunnel(t), data, count));
}

void UTransport::SendBuffer(TTransport t, void* buffer)
{
    // No count is passed, unlike in Send, so the length has to come with the buffer itself.
    FORWARD(SendBuffer(Regular(t), buffer), SendBuffer(Tunnel(t), buffer));
}

Uint32 UTransport::Receive(TTransport t, void* buffer, Uint32 count)
{
    FORWARD(Receive(Regular(t), buffer, count), Receive(Tunnel(t), buffer, count));
}

bool UTransport::ReceiveBuffer(TTransport t, void*& outBuffer, Uint32& outSize)
{
    FORWARD(ReceiveBuffer(Regular(t), outBuffer, outSize), ReceiveBuffer(Tunnel(t), outBuffer, outSize));
}

Uint32 UTransport::GetReceiveSize(TTransport t)
{
    FORWARD(GetReceiveSize(Regular(t)), GetReceiveSize(Tunnel(t)));
}

Uint32 UTransport::GetUnsentSize(TTransport t)
{
    FORWARD(GetUnsentSize(Regular(t)), GetUnsentSize(Tunnel(t)));
}

bool UTransport::ReceiveReady(TTransport t, Uint32 count)
{
    FORWARD(ReceiveReady(Regular(t), count), ReceiveReady(Tunnel(t), count));
}

void UTransport::NotifyWhenSent(TTransport t)
{
    FORWARD(NotifyWhenSent(Regular(t)), NotifyWhenSent(Tunnel(t)));
}

bool UTransport::IsSendQueueEmpty(TTransport t)
{
    FORWARD(IsSendQueueEmpty(Regular(t)), IsSendQueueEmpty(Tunnel(t)));
}

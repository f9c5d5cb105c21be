#include "framework/net/UProtocolObject.h"

#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/event_loop.h"
#include "platform/local_socket.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using platform::local_socket::Bytes;

enum : Uint8 {
    kMethodInitialize = 1,
    kMethodOpen = 2,
};

// A listener answers on its own thread, so this bounds a dead or hung one,
// not a busy one.
constexpr int kHandOffTimeoutMs = 10000;

std::unique_ptr<platform::local_socket::Listener> gListener;
std::string gSocketPath;
std::string gDisplay;

void PutText(Bytes& out, const void* text, Uint32 length)
{
    out.push_back(Uint8(length >> 8));
    out.push_back(Uint8(length));
    const Uint8* p = static_cast<const Uint8*>(text);
    out.insert(out.end(), p, p + length);
}

// One text of a request, checked against what is left of the packet.
bool GetText(const Uint8* data, std::size_t size, std::size_t& ioPos, const Uint8*& outText, Uint32& outLength)
{
    if (size - ioPos < 2)
        return false;
    outLength = Uint32(data[ioPos]) << 8 | data[ioPos + 1];
    ioPos += 2;
    if (size - ioPos < outLength)
        return false;
    outText = data + ioPos;
    ioPos += outLength;
    return true;
}

Bytes Reply(Uint16 result)
{
    return Bytes{Uint8(result >> 8), Uint8(result)};
}

// How Open's link reaches the stored command line: at once, or on the
// loop's thread when the request came from the listener's.
using TStore = bool (*)(const Uint8* url, Uint32 length);

// What Open refuses: nothing, too long, or a zero byte (the stored command
// line is text).
bool AcceptableUrl(const void* url, Uint32 length)
{
    if (!url || length == 0 || length > UProtocolObject::kMaxUrlLength)
        return false;
    return std::memchr(url, 0, length) == nullptr;
}

bool StoreNow(const Uint8* url, Uint32 length)
{
    return UProtocolObject::Open(url, length);
}

platform::EventLoop* gLoop = nullptr;

// How often a link waits for the command line before it to be read.
constexpr Uint8 kMaxWaits = 100;

// A link handed over, as a framework message: {u8 waits so far, url}. It
// waits behind the open request of a command line not read yet (the
// running client's own, or the link before it), so that no link replaces
// another unread; if nobody reads, it goes in after a bounded wait.
void StoreProc(void*, void*, Uint32, const void* data, Uint32 size)
{
    if (!data || size < 2)
        return;
    const auto* bytes = static_cast<const Uint8*>(data);
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    const bool unread = UApplication::GetCommandLine(text, length, position) && text && position < length;
    if (unread && bytes[0] < kMaxWaits) {
        std::vector<Uint8> again(bytes, bytes + size);
        ++again[0];
        UApplication::PostMessage(kMsgOpenRequest, again.data(), size, 0, &StoreProc);
        return;
    }
    UProtocolObject::Open(bytes + 1, size - 1);
}

bool StoreOnLoop(const Uint8* url, Uint32 length)
{
    if (!AcceptableUrl(url, length) || !gLoop)
        return false;
    std::vector<Uint8> message(1, 0);
    message.insert(message.end(), url, url + length);
    gLoop->Post([message] {
        if (UApplication::GetQueue())
            UApplication::PostMessage(kMsgOpenRequest, message.data(), Uint32(message.size()), 0, &StoreProc);
    });
    return true;
}

Bytes HandleRequest(const Uint8* data, std::size_t size, TStore store)
{
    if (size < 1)
        return Reply(0);
    std::size_t pos = 1;
    const Uint8* a = nullptr;
    const Uint8* b = nullptr;
    Uint32 aLength = 0, bLength = 0;
    switch (data[0]) {
    case kMethodInitialize:
        if (!GetText(data, size, pos, a, aLength) || !GetText(data, size, pos, b, bLength) || pos != size)
            return Reply(0);
        return Reply(Uint16(UProtocolObject::Initialize(a, aLength, b, bLength)));
    case kMethodOpen:
        if (!GetText(data, size, pos, a, aLength) || pos != size)
            return Reply(0);
        return Reply(store(a, aLength) ? 1 : 0);
    default:
        return Reply(0);
    }
}

// A display's host in a socket's name: as it is up to this length, else its
// first kHostKept bytes and a hash (16 hex digits) of the display.
constexpr std::size_t kMaxHostInName = 40;
constexpr std::size_t kHostKept = kMaxHostInName - 17;

// A file name of plain bytes.
std::string PlainName(std::string text)
{
    for (char& c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            c = '_';
    return text;
}

// FNV-1a, 64 bits, as hex digits.
std::string HashText(const std::string& text)
{
    Uint64 hash = 0xCBF29CE484222325ull;
    for (char c : text) {
        hash ^= Uint8(c);
        hash *= 0x100000001B3ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; i--, hash >>= 4)
        out[std::size_t(i)] = kDigits[hash & 15];
    return out;
}

} // namespace

std::vector<Uint8> UProtocolObject::HandlePacket(const void* data, Uint32 size)
{
    return HandleRequest(static_cast<const Uint8*>(data), size, StoreNow);
}

std::string UProtocolObject::SocketName(const std::string& display)
{
    if (display.empty())
        return "mirolan.sock";
    // "[host]:number[.screen]": the screen is the same display
    const std::size_t colon = display.rfind(':');
    std::string host = colon == std::string::npos ? std::string() : display.substr(0, colon);
    std::string number = colon == std::string::npos ? display : display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host == "unix")
        host.clear();
    std::string name = PlainName(host);
    const std::string plainNumber = PlainName(number);
    // A host too long for a socket's address, or one whose bytes had to be
    // replaced, keeps its start and gains a hash of the display; the number
    // is never cut, so two displays never share a socket.
    if (name.size() > kMaxHostInName || name != host || plainNumber != number) {
        name.resize(std::min<std::size_t>(name.size(), kHostKept));
        if (!name.empty())
            name += '-';
        name += HashText(host + ':' + number);
    }
    return "mirolan-" + (name.empty() ? plainNumber : name + "-" + plainNumber) + ".sock";
}

void UProtocolObject::SetDisplay(const std::string& display)
{
    gDisplay = display;
}

std::string UProtocolObject::GetSocketPath(std::string* outProblem)
{
    return gSocketPath.empty() ? platform::local_socket::RuntimePath(SocketName(gDisplay), "mirolan", outProblem)
                               : gSocketPath;
}

void UProtocolObject::SetSocketPath(const std::string& path)
{
    gSocketPath = path;
}

bool UProtocolObject::Register()
{
    if (gListener)
        return true;
    std::string path = GetSocketPath();
    if (path.empty())
        return false;
    gLoop = &platform::MainLoop();
    gListener = platform::local_socket::Listener::Open(
        path, [](const Uint8* data, std::size_t size) { return HandleRequest(data, size, StoreOnLoop); });
    return gListener != nullptr;
}

void UProtocolObject::Revoke()
{
    gListener.reset(); // joins the listener's thread: nothing posts after this
    gLoop = nullptr;
}

bool UProtocolObject::IsRegistered()
{
    return gListener != nullptr;
}

Int16 UProtocolObject::Initialize(const void* protocol, Uint32 protocolLength, const void* url, Uint32 urlLength)
{
    if (!protocol || !url)
        return 0;
    // the scheme exactly, case and all
    return protocolLength == 7 && std::memcmp(protocol, "mirolan", 7) == 0 ? 1 : 0;
}

bool UProtocolObject::Open(const void* url, Uint32 length)
{
    if (!AcceptableUrl(url, length))
        return false;
    UApplication::SetCommandLine(url, length);
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0, 0);
    return true;
}

UProtocolObject::EHandOff UProtocolObject::HandOff(const void* url, Uint32 length)
{
    if (!url || length == 0 || length > kMaxUrlLength)
        return kHandOffNone;
    std::string path = GetSocketPath();
    if (path.empty())
        return kHandOffNone;
    Bytes initialize{kMethodInitialize};
    PutText(initialize, "mirolan", 7);
    PutText(initialize, url, length);
    Bytes open{kMethodOpen};
    PutText(open, url, length);
    std::vector<Bytes> replies;
    switch (platform::local_socket::Exchange(path, {initialize, open}, replies, kHandOffTimeoutMs)) {
    case platform::local_socket::ExchangeResult::NoListener:
        return kHandOffNone;
    case platform::local_socket::ExchangeResult::NoAnswer:
        return kHandOffFailed;
    case platform::local_socket::ExchangeResult::Answered:
        break;
    }
    return replies.size() == 2 && replies[0] == Reply(1) && replies[1] == Reply(1) ? kHandOffTaken : kHandOffFailed;
}

namespace {

// The stored command line as one link, without the double quotes around it.
bool CommandLineLink(const Uint8*& outText, Uint32& outLength)
{
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (!UApplication::GetCommandLine(text, length, position) || !text || position != 0)
        return false;
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        ++text;
        length -= 2;
    }
    if (std::memchr(text, ' ', length))
        return false;
    Uint32 hostOffset, hostLength;
    if (!UTransport::FindURLHost(text, length, hostOffset, hostLength))
        return false;
    outText = text;
    outLength = length;
    return true;
}

} // namespace

bool UProtocolObject::CommandLineIsLink()
{
    const Uint8* text = nullptr;
    Uint32 length = 0;
    return CommandLineLink(text, length);
}

UProtocolObject::EHandOff UProtocolObject::HandOffCommandLine()
{
    const Uint8* text = nullptr;
    Uint32 length = 0;
    if (!CommandLineLink(text, length))
        return kHandOffNone;
    return HandOff(text, length);
}

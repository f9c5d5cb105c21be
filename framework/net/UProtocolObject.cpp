#include "framework/net/UProtocolObject.h"

#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "platform/local_socket.h"

#include <cstring>
#include <memory>

namespace {

using platform::local_socket::Bytes;

enum : Uint8 {
    kMethodInitialize = 1,
    kMethodOpen = 2,
};

constexpr int kHandOffTimeoutMs = 3000;

std::unique_ptr<platform::local_socket::Listener> gListener;
std::string gSocketPath;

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

Bytes HandleRequest(const Uint8* data, std::size_t size)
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
        return Reply(UProtocolObject::Open(a, aLength) ? 1 : 0);
    default:
        return Reply(0);
    }
}

} // namespace

std::vector<Uint8> UProtocolObject::HandlePacket(const void* data, Uint32 size)
{
    return HandleRequest(static_cast<const Uint8*>(data), size);
}

std::string UProtocolObject::GetSocketPath()
{
    return gSocketPath.empty() ? platform::local_socket::RuntimePath("mirolan.sock") : gSocketPath;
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
    gListener = platform::local_socket::Listener::Open(path, HandleRequest);
    return gListener != nullptr;
}

void UProtocolObject::Revoke()
{
    gListener.reset();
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
    if (!url || length == 0 || length > kMaxUrlLength)
        return false;
    const Uint8* p = static_cast<const Uint8*>(url);
    for (Uint32 i = 0; i < length; ++i)
        if (p[i] == 0)
            return false; // the stored command line is text
    UApplication::SetCommandLine(url, length);
    UApplication::PostMessage(kMsgOpenRequest, nullptr, 0, 0);
    return true;
}

bool UProtocolObject::HandOff(const void* url, Uint32 length)
{
    if (!url || length == 0 || length > kMaxUrlLength)
        return false;
    std::string path = GetSocketPath();
    if (path.empty())
        return false;
    Bytes initialize{kMethodInitialize};
    PutText(initialize, "mirolan", 7);
    PutText(initialize, url, length);
    Bytes open{kMethodOpen};
    PutText(open, url, length);
    std::vector<Bytes> replies;
    if (!platform::local_socket::Exchange(path, {initialize, open}, replies, kHandOffTimeoutMs) || replies.size() != 2)
        return false;
    return replies[0] == Reply(1) && replies[1] == Reply(1);
}

bool UProtocolObject::HandOffCommandLine()
{
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (!UApplication::GetCommandLine(text, length, position) || !text || position != 0)
        return false;
    // one item, maybe between double quotes, that names a host after a scheme
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        ++text;
        length -= 2;
    }
    Uint32 hostOffset, hostLength;
    for (Uint32 i = 0; i < length; ++i)
        if (text[i] == ' ')
            return false;
    if (!UTransport::FindURLHost(text, length, hostOffset, hostLength))
        return false;
    return HandOff(text, length);
}

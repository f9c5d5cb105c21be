/*
 * Runs a TCP connection over one blocking socket, where mSocket below zero means closed. Connect
 * opens, binds and connects, closing the socket again if binding, resolving the remote address or
 * connecting fails. Receive and Send first wait for the socket when given a time-out, while
 * ReceiveNow and SendNow go straight to the transfer. Host errors become CNetworkException, but a
 * failed connect or a wait that runs out is an ordinary return value.
 */
#include "streaming/library/CNetTCPConnection.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CNetworkException.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/net_blocking.h"

namespace Orvix {

namespace net = platform::net;

CNetTCPConnection::~CNetTCPConnection() { Close(); }

void CNetTCPConnection::Close()
{
    // Resetting mSocket makes a second Close, such as the destructor's, do nothing.
    if (mSocket >= 0) {
        net::CloseBlocking(mSocket);
        mSocket = -1;
    }
}

bool CNetTCPConnection::Connect(CNetAddress& address)
{
    return AtBoundary<CNetworkException>(1, [&] { return ConnectBody(address); }, address);
}

bool CNetTCPConnection::ConnectBody(CNetAddress& address)
{
    if (mSocket >= 0) {
        // An open socket to the same port and address is kept as it is. The ports are compared
        // first, so differing ports need no lookup. For another target the old socket is closed
        // and the answer is false; a further call opens the new connection.
        if (address.NetworkPort() == mRemote.NetworkPort() && mRemote.Resolve() == address.Resolve())
            return true;
        Close();
        return false;
    }
    int fd = -1;
    if (std::int32_t e = net::OpenBlockingStream(fd))
        throw CNetworkException(kCodeSocketNotCreated, std::uint32_t(e), 1, address);
    // Stored before binding so that Close can release it on the failure paths below.
    mSocket = fd;
    mRemote = address;
    if (std::int32_t e = net::BindBlocking(mSocket, mLocal.Resolve(), mLocal.Port())) {
        Close();
        throw CNetworkException(kCodeBindFailed, std::uint32_t(e), 1, address);
    }
    std::uint32_t ipv4 = 0;
    try {
        ipv4 = address.Resolve();
    } catch (...) {
        // Without this, a host that cannot be resolved would leave an open socket, and the next
        // Connect would take it for a live connection.
        Close();
        throw;
    }
    // no address (an empty host) is nowhere, not this host
    if (ipv4 == 0 || net::ConnectBlocking(mSocket, ipv4, address.Port(), mConnectTimeoutMs) != 0) {
        Close();
        return false;
    }
    // Copied again now that address holds its IPv4, so comparing with mRemote on a later Connect
    // needs no new lookup of the remote host.
    mRemote = address;
    return true;
}

std::uint32_t CNetTCPConnection::Available()
{
    std::size_t n = 0;
    if (std::int32_t e = net::ReadableCount(mSocket, n))
        throw CNetworkException(kCodeNoReadableCount, std::uint32_t(e), 5, CNetAddress());
    // Clamped rather than cut: a count of 0x100000000 would otherwise come out as 0.
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(n);
}

// False means the time ran out; a wait that itself fails throws. The exception carries operation
// 5, as in Receive, and an empty address.
bool CNetTCPConnection::WaitForData(std::int64_t timeoutMs)
{
    bool ready = false;
    if (std::int32_t e = net::WaitReadable(mSocket, timeoutMs, ready))
        throw CNetworkException(kCodeWaitFailed, std::uint32_t(e), 5, CNetAddress());
    return ready;
}

bool CNetTCPConnection::WaitForRoom(std::int64_t timeoutMs)
{
    bool ready = false;
    // The counterpart for sending, reported as operation 6.
    if (std::int32_t e = net::WaitWritable(mSocket, timeoutMs, ready))
        throw CNetworkException(kCodeWaitFailed, std::uint32_t(e), 6, CNetAddress());
    return ready;
}

std::uint32_t CNetTCPConnection::Receive(void* buffer, std::uint32_t length, std::uint16_t timeoutSeconds)
{
    // A time-out of 30 waits up to 30000 ms; 0 skips the wait and leaves any waiting to the
    // receive call itself.
    if (timeoutSeconds != 0 && !WaitForData(std::int64_t(timeoutSeconds) * 1000))
        return 0;
    std::size_t n = 0;
    if (std::int32_t e = net::ReceiveBlocking(mSocket, buffer, length, timeoutSeconds != 0, n))
        throw CNetworkException(kCodeConnectionAborted, std::uint32_t(e), 5, CNetAddress());
    return std::uint32_t(n);
}

std::uint32_t CNetTCPConnection::Send(const void* data, std::uint32_t length, std::uint16_t timeoutSeconds)
{
    if (timeoutSeconds != 0 && !WaitForRoom(std::int64_t(timeoutSeconds) * 1000))
        return 0;
    std::size_t n = 0;
    if (std::int32_t e = net::SendBlocking(mSocket, data, length, timeoutSeconds != 0, n))
        throw CNetworkException(kCodeConnectionAborted, std::uint32_t(e), 6, CNetAddress());
    // The count sent can be less than length, so the caller has to go on from there with the rest.
    return std::uint32_t(n);
}

std::uint32_t CNetTCPConnection::ReceiveNow(void* buffer, std::uint32_t length, bool& outEnded)
{
    std::size_t n = 0;
    // outEnded reports the end of the stream apart from the count, so a result of 0 need not mean
    // the end.
    if (std::int32_t e = net::ReceiveNow(mSocket, buffer, length, n, outEnded))
        throw CNetworkException(kCodeConnectionAborted, std::uint32_t(e), 5, CNetAddress());
    return std::uint32_t(n);
}

std::uint32_t CNetTCPConnection::SendNow(const void* data, std::uint32_t length)
{
    std::size_t n = 0;
    // Passes the same true flag as a Send with a time-out, but without waiting for room first.
    if (std::int32_t e = net::SendBlocking(mSocket, data, length, true, n))
        throw CNetworkException(kCodeConnectionAborted, std::uint32_t(e), 6, CNetAddress());
    return std::uint32_t(n);
}

} // namespace Orvix

#include "tests/peer/RawServer.h"

namespace peer {

RawServer::RawServer() : PeerServer("raw server") {}

RawServer::~RawServer() { Stop(); }

void RawServer::SetEcho(bool echo)
{
    Lock lock(mutex_);
    echo_ = echo;
}

void RawServer::SetGreeting(Bytes greeting)
{
    Lock lock(mutex_);
    greeting_ = std::move(greeting);
}

void RawServer::SetCloseOnAccept(bool close)
{
    Lock lock(mutex_);
    closeOnAccept_ = close;
}

void RawServer::OnAccept(Conn& c)
{
    if (!greeting_.empty())
        Write(c, greeting_);
    if (closeOnAccept_)
        CloseConn(c, true);
}

void RawServer::OnInput(Conn& c)
{
    if (echo_)
        Write(c, c.in);
    c.in.clear();
}

} // namespace peer

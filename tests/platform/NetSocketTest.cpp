// Stream sockets send each message at once: the client's requests are small
// and often follow one another, and a held-back request would wait for the
// server's delayed acknowledgement.
#include "platform/net.h"
#include "platform/net_watch.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace net = platform::net;

TEST(NetSocketTest, StreamSocketsSendSmallWritesWithoutDelay)
{
    std::int32_t error = 0;
    net::Socket s = net::OpenStream(error);
    ASSERT_NE(s, nullptr) << error;
    int on = 0;
    socklen_t size = sizeof on;
    ASSERT_EQ(getsockopt(net::watch::Fd(s), IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
    EXPECT_NE(on, 0);
    net::Close(s);
}

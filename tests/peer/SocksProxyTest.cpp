/*
 * Checks the peer's SOCKS4 proxy by speaking the protocol byte by byte through a raw client. The
 * fixture starts a new web server and a new proxy for each test; a test then sends a request built
 * by SocksConnect, reads the 8-byte answer and looks at what the two servers recorded. The second
 * answer byte carries the verdict: 90 lets the relay begin, 91 refuses.
 */
#include "tests/peer/HttpServer.h"
#include "tests/peer/RawClient.h"
#include "tests/peer/SocksProxy.h"
#include "tests/support/RefusingPort.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

namespace {

Bytes SocksConnect(std::uint32_t address, std::uint16_t port)
{
    Bytes b{4, 1};
    PutU16(b, port);
    PutU32(b, address);
    PutText(b, "x");
    PutU8(b, 0);
    return b;
}

class SocksProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target.On("/", HttpResponse::Ok("through"));
        targetPort = target.Start();
        proxyPort = proxy.Start();
    }
    void TearDown() override
    {
        proxy.Stop();
        target.Stop();
    }
    HttpServer target;
    SocksProxy proxy;
    std::uint16_t targetPort = 0, proxyPort = 0;
};

} // namespace

TEST_F(SocksProxyTest, GrantsConnectsOnwardAndRelays)
{
    RawClient c(proxyPort);
    const Bytes request = SocksConnect(0x7F000001, targetPort);
    ASSERT_TRUE(c.Send(request));
    Bytes expected{0, 90};
    PutU16(expected, targetPort);
    PutU32(expected, 0x7F000001);
    EXPECT_EQ(c.Read(8), expected);
    ASSERT_TRUE(c.Send("GET / HTTP/1.0\r\n\r\n"));
    std::string reply = ToText(c.ReadToEnd(2000ms));
    EXPECT_NE(reply.find("through"), std::string::npos) << reply;

    auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].raw, request);
    EXPECT_EQ(requests[0].port, targetPort);
    EXPECT_EQ(requests[0].address, 0x7F000001u);
    EXPECT_EQ(requests[0].userId, "x");
    EXPECT_EQ(target.Requests().size(), 1u);
}

TEST_F(SocksProxyTest, RedirectReachesTheTestServerWhateverIsAsked)
{
    proxy.Redirect(targetPort);
    proxy.Grant(4);
    RawClient c(proxyPort);
    ASSERT_TRUE(c.Send(SocksConnect(0x7F010203, 5500)));
    auto answer = c.Read(8);
    ASSERT_TRUE(answer);
    // The argument of Grant replaces the first answer byte, which is 0 in the other tests.
    EXPECT_EQ((*answer)[0], 4);
    EXPECT_EQ((*answer)[1], 90);
    ASSERT_TRUE(c.Send("GET / HTTP/1.0\r\n\r\n"));
    EXPECT_TRUE(target.WaitForRequests(1));
    EXPECT_EQ(proxy.Requests()[0].port, 5500);
}

TEST_F(SocksProxyTest, RefusalsAndSilence)
{
    proxy.Refuse(91);
    {
        RawClient c(proxyPort);
        ASSERT_TRUE(c.Send(SocksConnect(0x7F000001, targetPort)));
        EXPECT_EQ(c.Read(8), (Bytes{0, 91, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(c.WaitForClose(2000ms));
    }
    proxy.Silent();
    {
        RawClient c(proxyPort);
        ASSERT_TRUE(c.Send(SocksConnect(0x7F000001, targetPort)));
        EXPECT_FALSE(c.Read(1, 200ms));
    }
    // Nobody listening onward: refused although the proxy grants.
    RefusingPort gone;
    const std::uint16_t deadPort = gone.port;
    proxy.Grant();
    {
        RawClient c(proxyPort);
        ASSERT_TRUE(c.Send(SocksConnect(0x7F000001, deadPort)));
        auto answer = c.Read(8);
        ASSERT_TRUE(answer);
        EXPECT_EQ((*answer)[1], 91);
    }
    // The refused, the unanswered and the failed request are each logged, yet none of them reached
    // the target.
    EXPECT_TRUE(proxy.WaitForRequests(3));
    EXPECT_EQ(target.Requests().size(), 0u);
}

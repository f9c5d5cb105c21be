#include "tests/peer/RawClient.h"
#include "tests/peer/RawServer.h"

#include <gtest/gtest.h>

using namespace peer;
using namespace std::chrono_literals;

TEST(RawServer, RecordsEchoesPacesAndCloses)
{
    RawServer server;
    server.SetGreeting(ToBytes("hi"));
    server.SetEcho(true);
    RawClient c(server.Start());
    EXPECT_EQ(c.Read(2), ToBytes("hi"));
    ASSERT_TRUE(c.Send("abc"));
    EXPECT_EQ(c.Read(3), ToBytes("abc"));
    EXPECT_TRUE(server.WaitForRawReceived(0, 3));
    EXPECT_EQ(server.RawReceived(0), ToBytes("abc"));

    auto start = Clock::now();
    server.SendRaw(0, ToBytes("123456"), WritePacing{Millis(50), 2, Millis(30)});
    EXPECT_EQ(c.Read(6), ToBytes("123456"));
    EXPECT_GE(Clock::now() - start, Millis(50 + 2 * 30));
    EXPECT_EQ(server.RawSent(0), ToBytes("hiabc123456"));

    server.Close(0);
    EXPECT_TRUE(c.WaitForClose(2000ms));
    EXPECT_TRUE(server.WaitForClosed(0));
    EXPECT_THROW(server.SendRaw(5, {}), std::out_of_range);
}

TEST(RawServer, SeesTheClientClose)
{
    RawServer server;
    server.SetCloseOnAccept(true);
    RawClient c(server.Start());
    EXPECT_TRUE(c.WaitForClose(2000ms));
    server.SetCloseOnAccept(false);
    RawClient d(server.Port());
    ASSERT_TRUE(server.WaitForConnections(2));
    d.Close();
    EXPECT_TRUE(server.WaitForClosed(1));
}

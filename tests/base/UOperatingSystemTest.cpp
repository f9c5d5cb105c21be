/*
 * Compares the host description with what the platform layer reports, and pins the byte order of
 * GUIDs by writing them out and reading them back.
 */
#include "framework/base/UGuid.h"
#include "framework/base/UOperatingSystem.h"

#include <gtest/gtest.h>

#include <string>
#include "platform/system.h"

TEST(UOperatingSystem, DescriptionNamesTheHost)
{
    UOperatingSystem::Init();
    UOperatingSystem::Init(); // once only; a second call does nothing
    CPstr d = UOperatingSystem::GetDescription();
    ASSERT_NE(nullptr, d);
    EXPECT_GT(d[0], 0);
    EXPECT_LE(d[0], 63);
    // The first byte holds the length and the text starts after it; a description over 63 bytes is
    // expected cut to 63.
    std::string text(reinterpret_cast<const char*>(d + 1), d[0]);
    platform::system::HostDescription host;
    ASSERT_TRUE(platform::system::DescribeHost(host));
    std::string full = host.name + " " + host.release + " " + host.machine;
    EXPECT_EQ(full.substr(0, 63), text);
}

TEST(UGuid, VersionFourInNetworkOrder)
{
    SGuid g;
    UGuid::New(g);
    Uint8 net[16];
    EXPECT_EQ(16u, UGuid::ToNetworkOrder(g, net));
    // The high byte of data3 lands at net[6], so its top four bits must read 4, the version.
    EXPECT_EQ(0x40, net[6] & 0xF0);
    EXPECT_EQ(0x80, net[8] & 0xC0);
    EXPECT_EQ(Uint8(g.data1 >> 24), net[0]);
    EXPECT_EQ(Uint8(g.data3), net[7]);

    SGuid known;
    known.data1 = 0x01020304;
    known.data2 = 0x0506;
    known.data3 = 0x0708;
    // These make 9 to 16, so byte i of the result is i + 1.
    for (int i = 0; i < 8; ++i)
        known.data4[i] = Uint8(9 + i);
    UGuid::ToNetworkOrder(known, net);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, net[i]);
    SGuid back;
    UGuid::FromNetworkOrder(back, net);
    EXPECT_TRUE(UGuid::Equal(known, back));

    SGuid other;
    UGuid::New(other);
    EXPECT_FALSE(UGuid::Equal(g, other));
}

/*
 * Compares the host description with what uname reports, and checks that two draws of random bytes
 * differ and that the executable path names the test program.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

TEST(PlatformSystem, DescribesTheRealHostAndGivesRandomBytes)
{
    platform::system::HostDescription host;
    ASSERT_TRUE(platform::system::DescribeHost(host));
    utsname u{};
    ASSERT_EQ(0, uname(&u));
    EXPECT_EQ(u.sysname, host.name);
    EXPECT_EQ(u.release, host.release);
    EXPECT_EQ(u.machine, host.machine);

    unsigned char a[32] = {}, b[32] = {};
    ASSERT_TRUE(platform::system::RandomBytes(a, sizeof(a)));
    ASSERT_TRUE(platform::system::RandomBytes(b, sizeof(b)));
    // Two honest draws of 32 bytes practically never agree.
    EXPECT_NE(0, memcmp(a, b, sizeof(a)));

    std::string exe = platform::system::ExecutablePath();
    EXPECT_NE(std::string::npos, exe.find("test_platform"));
}

/*
 * Runs small system programs to check that the result of starting a program is kept apart from its
 * exit status, and that Open turns down text that is empty or starts like an option.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(Shell, ProgramsRunWithAnArgumentVectorAndNoShell)
{
    // Starting at 99 shows that Run really stored the 0 that "true" exits with.
    int status = 99;
    ASSERT_EQ(platform::shell::Run({"true"}, true, &status), 0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(platform::shell::Run({"false"}, true, &status), 0);
    EXPECT_EQ(status, 1);
    // the argument reaches the program whole: no shell splits or expands it
    ASSERT_EQ(platform::shell::Run({"test", "a b; false $HOME", "=", "a b; false $HOME"}, true, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_NE(platform::shell::Run({"mirolan-no-such-program"}, true, &status), 0);
    EXPECT_EQ(platform::shell::Run({}, true, &status), EINVAL);
    EXPECT_TRUE(platform::shell::HasProgram("true"));
    EXPECT_FALSE(platform::shell::HasProgram("mirolan-no-such-program"));
}

TEST(Shell, OpenRefusesWhatCouldPassForAnOption)
{
    EXPECT_EQ(platform::shell::Open("--help"), EINVAL);
    EXPECT_EQ(platform::shell::Open(""), EINVAL);
}

} // namespace

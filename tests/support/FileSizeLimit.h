// The process's file size limit lowered while this lives: a write past it
// then fails with EFBIG instead of raising SIGXFSZ. Programs started
// meanwhile keep the lowered limit.
#pragma once

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

#include <gtest/gtest.h>

struct FileSizeLimit {
    rlimit saved{};
    struct sigaction savedAction {};

    explicit FileSizeLimit(std::uint64_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &lowered));
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::sigaction(SIGXFSZ, &savedAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

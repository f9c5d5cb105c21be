// A small file system of its own (tmpfs) on a folder while this lives, which
// Fill() makes full: a write that needs new room fails with ENOSPC, as on a
// full disk, while a write into room a file already holds still goes in.
// Mounting takes root; a test that cannot have it skips with the reason:
//
//   FullFileSystem disk(dataFolder);
//   if (!disk.mounted)
//       GTEST_SKIP() << disk.problem;
//   ... disk.Fill(); ... disk.Free();
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

struct FullFileSystem {
    std::string folder, problem;
    bool mounted = false;

    explicit FullFileSystem(std::string at, std::uint64_t bytes = 256 * 1024) : folder(std::move(at))
    {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            problem = "cannot mount a small tmpfs on " + folder + " (" + std::strerror(errno) +
                      "): a full file system needs root";
        else
            mounted = true;
    }
    ~FullFileSystem()
    {
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    std::string FillerPath() const { return folder + "/.filler"; }

    // Takes every free page: the filler grows a page at a time, then a byte
    // at a time into its last page, until the file system refuses. True when
    // it ended full.
    bool Fill() const
    {
        const int fd = ::open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char page[4096] = {};
        bool full = false;
        for (std::size_t chunk : {sizeof page, std::size_t(1)}) {
            for (;;) {
                const ssize_t n = ::write(fd, page, chunk);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    full = n < 0 && errno == ENOSPC;
                    break;
                }
            }
        }
        ::close(fd);
        return full;
    }
    // Room again.
    void Free() const { ::unlink(FillerPath().c_str()); }
};

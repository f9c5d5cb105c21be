// A display of its own in front of the test's Xvfb: one client's connection
// passed through byte for byte on a thread, the server's side read as the X
// protocol frames it (the set-up answer, then 32-byte events and errors and
// replies that say their length) to count the replies. Every round trip a
// client makes is a reply, so is every answer it asked for without
// waiting: what a step costs in answers is told without a hook in the client.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

class ReplyCountingProxy {
public:
    // serverName: the real display, ":N".
    explicit ReplyCountingProxy(const std::string& serverName) : mServer(serverName.substr(1)) {}
    ~ReplyCountingProxy()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        for (int fd : {mListen, mClient, mUpstream})
            if (fd >= 0)
                close(fd);
    }

    // Listening on a display number of its own (an abstract socket, as
    // the X libraries try first): its name, or empty.
    std::string Start()
    {
        for (int number = 700 + int(getpid() % 200); number < 1700; ++number) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return {};
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path + 1, path.data(), path.size());
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 && listen(fd, 1) == 0) {
                mListen = fd;
                mThread = std::thread([this] { Run(); });
                return ":" + std::to_string(number);
            }
            close(fd);
        }
        return {};
    }

    std::uint64_t Replies() const { return mReplies.load(); }
    // Bytes passed either way: still while nothing moves.
    std::uint64_t Traffic() const { return mTraffic.load(); }

private:
    void Run()
    {
        pollfd p{mListen, POLLIN, 0};
        while (!mStop && poll(&p, 1, 50) == 0) {
        }
        if (mStop)
            return;
        mClient = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        mUpstream = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const std::string path = "/tmp/.X11-unix/X" + mServer;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.data(), path.size());
        if (mClient < 0 || mUpstream < 0 || connect(mUpstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        std::vector<std::uint8_t> buffer(1 << 16);
        while (!mStop) {
            pollfd fds[2] = {{mClient, POLLIN, 0}, {mUpstream, POLLIN, 0}};
            if (poll(fds, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
                if (n <= 0)
                    return;
                if (i == 0 && !mBigEndianKnown) {
                    mBigEndian = buffer[0] == 'B';
                    mBigEndianKnown = true;
                }
                if (i == 1)
                    Count(buffer.data(), std::size_t(n));
                mTraffic += std::uint64_t(n);
                // Counted before it is passed on: a client that has its
                // answer finds it counted.
                if (!WriteAll(i == 0 ? mUpstream : mClient, buffer.data(), std::size_t(n)))
                    return;
            }
        }
    }
    static bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = write(fd, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }
    std::uint32_t Word(std::size_t at, int bytes) const
    {
        std::uint32_t v = 0;
        for (int b = 0; b < bytes; ++b) {
            const std::uint32_t byte = mHead[at + std::size_t(b)];
            v |= mBigEndian ? byte << (8 * (bytes - 1 - b)) : byte << (8 * b);
        }
        return v;
    }
    // The server's bytes, however they were split between reads.
    void Count(const std::uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            if (mSkip > 0) {
                const std::size_t n = std::min<std::size_t>(mSkip, size);
                mSkip -= n;
                data += n;
                size -= n;
                continue;
            }
            const std::size_t want = mSetUpDone ? 32 : 8;
            const std::size_t n = std::min(want - mHeadSize, size);
            std::memcpy(mHead + mHeadSize, data, n);
            mHeadSize += n;
            data += n;
            size -= n;
            if (mHeadSize < want)
                continue;
            mHeadSize = 0;
            if (!mSetUpDone) {
                mSetUpDone = true;
                mSkip = std::size_t(Word(6, 2)) * 4;
                continue;
            }
            const std::uint8_t type = mHead[0] & 0x7F;
            if (type == 1)
                ++mReplies;
            // A reply, or an extension's event that carries more.
            if (type == 1 || type == 35)
                mSkip = std::size_t(Word(4, 4)) * 4;
        }
    }

    std::string mServer;
    int mListen = -1, mClient = -1, mUpstream = -1;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mReplies{0}, mTraffic{0};
    bool mBigEndian = false, mBigEndianKnown = false, mSetUpDone = false;
    std::uint8_t mHead[32] = {};
    std::size_t mHeadSize = 0, mSkip = 0;
};

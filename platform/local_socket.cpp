#include "platform/local_socket.h"
#include "platform/threads.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::local_socket {
namespace {

constexpr std::size_t kMaxConnections = 8;

bool MakeAddress(const std::string& path, sockaddr_un& out, socklen_t& outLength)
{
    std::memset(&out, 0, sizeof(out));
    out.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(out.sun_path))
        return false;
    std::memcpy(out.sun_path, path.data(), path.size());
    outLength = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

bool SameUser(int fd)
{
    ucred cred;
    socklen_t length = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

// Only a socket of this user's, served by a process of this user's: a
// link may carry a password.
int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    socklen_t length;
    if (!MakeAddress(path, address, length))
        return -1;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || !SameUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Serves on a thread of its own, so a second start is answered from the
// moment the socket listens, also while the program is still starting up or
// busy in a handler.
class ThreadListener final : public Listener {
public:
    ThreadListener(int fd, int stopFd, std::string path, RequestHandler handler)
        : mFd(fd), mStopFd(stopFd), mPath(std::move(path)), mHandler(std::move(handler))
    {
        mThread = threads::Start([this] { Serve(); });
    }

    ~ThreadListener() override
    {
        const std::uint64_t one = 1;
        while (::write(mStopFd, &one, sizeof(one)) < 0 && errno == EINTR) {
        }
        mThread.join();
        for (int fd : mConnections)
            ::close(fd);
        ::close(mStopFd);
        ::close(mFd);
        ::unlink(mPath.c_str());
    }

private:
    void Serve()
    {
        std::vector<pollfd> fds;
        for (;;) {
            fds.clear();
            fds.push_back({mStopFd, POLLIN, 0});
            fds.push_back({mFd, POLLIN, 0});
            for (int fd : mConnections)
                fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[0].revents)
                return;
            for (std::size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents)
                    Answer(fds[i].fd);
            if (fds[1].revents & POLLIN)
                Accept();
        }
    }

    void Accept()
    {
        int fd = ::accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (mConnections.size() >= kMaxConnections || !SameUser(fd)) {
            ::close(fd);
            return;
        }
        mConnections.push_back(fd);
    }

    void Drop(int fd)
    {
        auto it = std::find(mConnections.begin(), mConnections.end(), fd);
        if (it == mConnections.end())
            return;
        mConnections.erase(it);
        ::close(fd);
    }

    void Answer(int fd)
    {
        std::uint8_t packet[kMaxPacket];
        ssize_t n = ::recv(fd, packet, sizeof(packet), MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0 || std::size_t(n) > sizeof(packet)) {
            Drop(fd); // closed, failed, or a packet too large to be ours
            return;
        }
        Bytes reply = mHandler(packet, std::size_t(n));
        if (::send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL) != ssize_t(reply.size()))
            Drop(fd);
    }

    int mFd;
    int mStopFd;
    std::string mPath;
    RequestHandler mHandler;
    std::vector<int> mConnections; // touched by the thread only
    std::thread mThread;
};

} // namespace

namespace {

// A folder fit for a private socket: a real folder (no link), this user's,
// that no one else may enter.
bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string WithSlash(std::string path)
{
    if (path.back() != '/')
        path += '/';
    return path;
}

} // namespace

std::string RuntimePath(const std::string& name, const std::string& folder, std::string* outProblem)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
        return WithSlash(runtime) + name;
    // No desktop session (a root shell, su, ssh without a login): a folder
    // of this user's own in the temporary folder, made for this user alone.
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && tmp[0] == '/' ? WithSlash(tmp) : std::string("/tmp/");
    const std::string dir = base + folder + "-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (outProblem)
            *outProblem = "the folder \"" + dir + "\" cannot be made: " + std::strerror(errno);
        return std::string();
    }
    if (!IsPrivateFolder(dir)) {
        if (outProblem)
            *outProblem = "the folder \"" + dir + "\" is not this user's alone";
        return std::string();
    }
    return dir + "/" + name;
}

std::unique_ptr<Listener> Listener::Open(const std::string& path, RequestHandler handler)
{
    sockaddr_un address;
    socklen_t length;
    if (!handler || !MakeAddress(path, address, length))
        return nullptr;
    int existing = ConnectTo(path);
    if (existing >= 0) {
        ::close(existing);
        return nullptr; // a running program answers there
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
            return nullptr; // not ours to remove
        ::unlink(path.c_str());
    }
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // Bound under a name of this process's and linked into place once it
    // listens: a start that finds the file always finds a listener, and never
    // takes a socket between bind and listen for a stale one to remove.
    // link() also refuses to replace the socket of a start that won the race.
    std::string bindPath = path + "." + std::to_string(::getpid());
    sockaddr_un bindAddress;
    socklen_t bindLength;
    bool staged = MakeAddress(bindPath, bindAddress, bindLength);
    if (!staged) {
        bindAddress = address; // no room for the longer name: bind in place
        bindLength = length;
    } else {
        ::unlink(bindPath.c_str());
    }
    mode_t old = ::umask(0177); // the socket file for this user only
    int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&bindAddress), bindLength);
    ::umask(old);
    bool ok = bound == 0 && ::listen(fd, 4) == 0;
    if (ok && staged)
        ok = ::link(bindPath.c_str(), path.c_str()) == 0;
    if (staged && bound == 0)
        ::unlink(bindPath.c_str());
    if (!ok) {
        ::close(fd);
        return nullptr;
    }
    int stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::make_unique<ThreadListener>(fd, stopFd, path, std::move(handler));
}

ExchangeResult Exchange(const std::string& path, const std::vector<Bytes>& requests, std::vector<Bytes>& outReplies,
                        int timeoutMs)
{
    outReplies.clear();
    int fd = ConnectTo(path);
    if (fd < 0)
        return ExchangeResult::NoListener;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ok = true;
    for (const Bytes& request : requests) {
        if (request.size() > kMaxPacket
            || ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
            ok = false;
            break;
        }
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd p = {fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) != 1) {
            ok = false;
            break;
        }
        Bytes reply(kMaxPacket);
        ssize_t n = ::recv(fd, reply.data(), reply.size(), MSG_DONTWAIT);
        if (n <= 0) {
            ok = false;
            break;
        }
        reply.resize(std::size_t(n));
        outReplies.push_back(std::move(reply));
    }
    ::close(fd);
    return ok ? ExchangeResult::Answered : ExchangeResult::NoAnswer;
}

} // namespace platform::local_socket

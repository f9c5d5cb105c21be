#include "platform/local_socket.h"

#include "platform/event_loop.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <poll.h>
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

int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    socklen_t length;
    if (!MakeAddress(path, address, length))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameUser(int fd)
{
    ucred cred;
    socklen_t length = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == ::getuid();
}

class PollListener final : public Listener {
public:
    PollListener(int fd, std::string path, RequestHandler handler)
        : mFd(fd), mPath(std::move(path)), mHandler(std::move(handler))
    {
        mNotifier = MainLoop().AddNotifier(mFd, kNotifyRead, [this](unsigned) { Accept(); });
    }

    ~PollListener() override
    {
        for (auto& [fd, id] : mConnections) {
            MainLoop().RemoveNotifier(id);
            ::close(fd);
        }
        MainLoop().RemoveNotifier(mNotifier);
        ::close(mFd);
        ::unlink(mPath.c_str());
    }

private:
    void Accept()
    {
        int fd = ::accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (mConnections.size() >= kMaxConnections || !SameUser(fd)) {
            ::close(fd);
            return;
        }
        NotifierId id = MainLoop().AddNotifier(fd, kNotifyRead, [this, fd](unsigned) { Serve(fd); });
        mConnections[fd] = id;
    }

    void Drop(int fd)
    {
        auto it = mConnections.find(fd);
        if (it == mConnections.end())
            return;
        MainLoop().RemoveNotifier(it->second);
        mConnections.erase(it);
        ::close(fd);
    }

    void Serve(int fd)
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
    std::string mPath;
    RequestHandler mHandler;
    NotifierId mNotifier = 0;
    std::map<int, NotifierId> mConnections;
};

} // namespace

std::string RuntimePath(const std::string& name)
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || dir[0] != '/')
        return std::string();
    std::string path(dir);
    if (path.back() != '/')
        path += '/';
    return path + name;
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
        if (!S_ISSOCK(st.st_mode))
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
    return std::make_unique<PollListener>(fd, path, std::move(handler));
}

bool Exchange(const std::string& path, const std::vector<Bytes>& requests, std::vector<Bytes>& outReplies, int timeoutMs)
{
    outReplies.clear();
    int fd = ConnectTo(path);
    if (fd < 0)
        return false;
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
    return ok;
}

} // namespace platform::local_socket

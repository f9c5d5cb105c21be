// Any local program of the same user on the running client's hand-off
// socket: the input is a list of packets, each a big-endian u16 length and
// its bytes, sent in turn to the client's real listener on a connection
// kept from input to input while the client keeps it.
// Each packet gets one two-byte reply, or the client drops the connection
// (a packet too large to be a request); whatever the packets hold, the
// stored command line stays text within its limit.
#include "framework/base/UApplication.h"
#include "framework/net/UProtocolObject.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "platform/event_loop.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct World {
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop();
    std::string path = FuzzTempFolder("mirolan-fuzz-handoff") + "/h.sock";
    int fd = -1; // one connection while the client keeps it
    World()
    {
        platform::SetMainLoop(loop.get());
        UApplication::Init();
        UProtocolObject::SetSocketPath(path);
        if (!UProtocolObject::Register())
            __builtin_trap();
    }
    ~World()
    {
        if (fd >= 0)
            ::close(fd);
        UProtocolObject::Revoke(); // before the loop it listens on goes
    }
    int Connect() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            __builtin_trap();
        return fd;
    }
    // Runs the client's loop until the packet's reply or the close arrives.
    bool Answer(int fd, std::vector<std::uint8_t>& reply)
    {
        for (;;) {
            loop->PumpWithin(5);
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1)
                continue;
            std::uint8_t buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                return false;
            reply.assign(buffer, buffer + n);
            return true;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size > 1 << 16)
        return 0;
    if (world.fd < 0)
        world.fd = world.Connect();
    const int fd = world.fd;
    for (std::size_t at = 0; at + 2 <= size;) {
        std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        if (length == 0 || ::send(fd, data + at, length, MSG_NOSIGNAL) != ssize_t(length))
            break;
        at += length;
        std::vector<std::uint8_t> reply;
        if (!world.Answer(fd, reply)) {
            if (length <= 4096)
                __builtin_trap(); // a request the size of one was dropped
            ::close(fd);
            world.fd = -1;
            break;
        }
        if (reply.size() != 2 || reply[0] != 0 || reply[1] > 1)
            __builtin_trap();
        if (reply[1] == 1)
            FuzzReached(); // the client took the request
    }
    const Uint8* text = nullptr;
    Uint32 length = 0, position = 0;
    if (UApplication::GetCommandLine(text, length, position) && text &&
        (length > UProtocolObject::kMaxUrlLength || std::memchr(text, 0, length)))
        __builtin_trap();
    UApplication::FlushMessages(nullptr, nullptr, nullptr);
    return 0;
}

// A private rendezvous between two starts of the program: a Unix-domain
// packet socket (SOCK_SEQPACKET, so each request and reply keeps its bounds)
// in $XDG_RUNTIME_DIR, reachable only by the same user. The running program
// listens; a second start connects, sends its requests, reads one reply per
// request and leaves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::local_socket {

using Bytes = std::vector<std::uint8_t>;
// Answers one request packet; runs on the event loop's thread.
using RequestHandler = std::function<Bytes(const std::uint8_t* data, std::size_t size)>;

constexpr std::size_t kMaxPacket = 4096;

// "$XDG_RUNTIME_DIR/<name>"; empty when the variable is unset or not an
// absolute path.
std::string RuntimePath(const std::string& name);

class Listener {
public:
    // Listens on path; the handler runs on the listener's own thread. A socket file nobody
    // answers on is replaced; one that answers belongs to a running program
    // and makes Open fail. Null on failure.
    static std::unique_ptr<Listener> Open(const std::string& path, RequestHandler handler);
    virtual ~Listener() = default; // stops listening and removes the socket file
};

enum class ExchangeResult { Answered, NoListener, NoAnswer };

// Connects to path, sends the requests in turn and collects one reply for
// each; at most timeoutMs in all. NoListener when nothing listens at path,
// NoAnswer when a listener did not answer every request in time.
ExchangeResult Exchange(const std::string& path, const std::vector<Bytes>& requests, std::vector<Bytes>& outReplies,
                        int timeoutMs);

} // namespace platform::local_socket

// A private rendezvous between two starts of the program: a Unix-domain
// packet socket (SOCK_SEQPACKET, so each request and reply keeps its bounds)
// in a folder of the user's alone, reachable only by the same user: a start
// neither talks to nor replaces a socket of another user's. The running program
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

// "$XDG_RUNTIME_DIR/<name>" when that is a folder of this user's alone;
// else "<temporary folder>/<folder>-<uid>/<name>" ($TMPDIR, or /tmp), the
// folder made with mode 0700 when missing. Empty, and why in *outProblem,
// when that folder cannot be made or is not this user's alone.
std::string RuntimePath(const std::string& name, const std::string& folder, std::string* outProblem = nullptr);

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

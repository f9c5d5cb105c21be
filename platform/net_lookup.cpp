// Host look-ups: one worker thread runs getaddrinfo for queued names and hands
// each result to the loop thread through the loop's Post.
#include "platform/net.h"

#include "platform/net_watch.h"
#include "platform/system.h"
#include "platform/threads.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>

namespace platform::net {

namespace {

struct SPending {
    LookupProc proc;
    void* context;
};

struct SLookups {
    std::mutex lock;
    std::condition_variable wake;
    struct SRequest {
        LookupId id;
        std::string host;
        watch::Poster post;
    };
    std::deque<SRequest> queue;
    std::unordered_map<LookupId, SPending> live; // started and not yet reported or cancelled
    LookupId lastId = 0;
    bool stopping = false;
    std::thread worker;

    ~SLookups()
    {
        {
            std::lock_guard<std::mutex> g(lock);
            stopping = true;
            wake.notify_one();
        }
        if (worker.joinable())
            worker.join();
    }
};

SLookups& Lookups()
{
    static SLookups s;
    return s;
}

void Resolve(const std::string& host, std::int32_t& outError, std::uint32_t& outAddress)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    outAddress = 0;
    if (rc != 0) {
        outError = rc == EAI_SYSTEM ? system::LastError() : system::LookupError(rc);
        return;
    }
    outError = system::LookupError(EAI_NONAME);
    for (addrinfo* a = result; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            outAddress = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            outError = 0;
            break;
        }
    }
    ::freeaddrinfo(result);
}

// Runs on the loop thread.
void Deliver(LookupId id, std::int32_t error, std::uint32_t address)
{
    SLookups& s = Lookups();
    SPending p;
    {
        std::lock_guard<std::mutex> g(s.lock);
        auto it = s.live.find(id);
        if (it == s.live.end())
            return; // cancelled meanwhile
        p = it->second;
        s.live.erase(it);
    }
    p.proc(p.context, id, error, address);
}

void WorkerMain()
{
    SLookups& s = Lookups();
    std::unique_lock<std::mutex> g(s.lock);
    for (;;) {
        s.wake.wait(g, [&] { return s.stopping || !s.queue.empty(); });
        if (s.queue.empty())
            return;
        SLookups::SRequest request = std::move(s.queue.front());
        s.queue.pop_front();
        LookupId id = request.id;
        if (!s.live.count(id))
            continue;
        g.unlock();
        std::int32_t error;
        std::uint32_t address;
        Resolve(request.host, error, address);
        g.lock();
        // Posting under the lock: a cancel that returned before this point
        // removed the id, and one after it finds the delivery a no-op.
        if (s.live.count(id))
            request.post([id, error, address] { Deliver(id, error, address); });
    }
}

} // namespace

LookupId StartLookup(const std::string& host, LookupProc proc, void* context)
{
    SLookups& s = Lookups();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.worker.joinable()) {
        s.stopping = false;
        s.worker = threads::Start(WorkerMain);
    }
    LookupId id = ++s.lastId;
    s.live[id] = SPending{proc, context};
    s.queue.push_back(SLookups::SRequest{id, host, watch::CurrentPoster()});
    s.wake.notify_one();
    return id;
}

void CancelLookup(LookupId id)
{
    SLookups& s = Lookups();
    std::lock_guard<std::mutex> g(s.lock);
    s.live.erase(id);
}

void StopLookups()
{
    SLookups& s = Lookups();
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.worker.joinable())
            return;
        s.stopping = true;
        s.wake.notify_one();
    }
    s.worker.join();
    std::lock_guard<std::mutex> g(s.lock);
    s.worker = std::thread();
}

} // namespace platform::net

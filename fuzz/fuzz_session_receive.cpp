// The session's own receive, over loopback from a server of the target's
// own on this thread: the input is a script that decides what the server
// sends (whole requests by the run, requests in parts whose rest may come
// later or never, the parts of the reply to the one request awaited), how
// its bytes go into the socket (a push at a time; the session's reads take
// what the socket holds), when the loop runs, when the reader reads and
// how many it takes, when the awaited reply is polled (IsComplete, then
// GetData, as the tasks do), and what each handled request costs on the
// loop's clock, so where a turn ends is the input's.
//
// Every request read is checked as it is read: the first request sent that
// has arrived whole and is still unread (the transport's monitor counts the
// bytes taken), of its type, size and bytes. The reply is complete exactly
// once its last byte was taken, shows as many bytes received as arrived,
// and holds what was sent. At the end the rest of the stream goes out and,
// after one idle step, the reader takes everything on the session's
// messages alone (the reply still polled, as a task does): every byte
// is taken, every request whole is read once, none that is not, and the
// session never breaks: what a reader has not read holds the reading at a
// mark well under the cap, and the rest (requests in parts, the reply)
// stays far below it.
//
// Input: 4 bytes of set-up (turn size; the reader's take and whether it
// comes back by a message of its own; the handlers' cost; whether a request
// is awaited from the start, and the cap: the product's, 4 or 1 MiB), then
// operations, an opcode byte and up to three argument bytes each (see Op
// below).
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/net/STransactHeader.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzReached.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const FuzzMustRun kMustRun{"UTransactSession::Receive",       "CTransactQueue::FeedStaged",
                           "CTransactQueue::StageWholeRequests", "CTransactQueue::Unstage",
                           "CTransactQueue::CopyStaged",       "UFieldData::SetBytes",
                           "UTransactSession::TurnGoesOnProc"};

constexpr std::size_t kMaxStream = 512 * 1024; // four stages
// Bytes sent and not yet taken that the client's socket holds unread on
// loopback: a push stops there until the session takes some.
constexpr std::size_t kMaxInFlight = 64 * 1024;
constexpr std::size_t kMaxPending = 16; // requests whose rest is still to come
constexpr Uint16 kAskType = 300;
constexpr Uint32 kFirstRequestId = 0x100000;

[[noreturn]] void Fault(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("fuzz_session_receive: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

struct Loop {
    platform::clock::ManualClock clock;
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    Loop() { platform::SetMainLoop(loop.get()); }
    ~Loop() { platform::SetMainLoop(nullptr); }
};

// The server's end: a listener on loopback and the one connection of the
// input, written without waiting and reset at the end (no TIME_WAIT left
// behind, however many inputs run).
struct Server {
    int listener = -1;
    int conn = -1;
    Uint16 port = 0;

    Server()
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 4) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            Fault("no loopback listener");
        port = ntohs(a.sin_port);
    }
    bool Accept()
    {
        if (conn >= 0)
            return true;
        conn = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (conn < 0)
            return false;
        const int one = 1;
        setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // each push goes at once
        return true;
    }
    // Bytes written that the system still holds back (the client's window is full).
    std::size_t Held() const
    {
        int n = 0;
        return conn >= 0 && ioctl(conn, SIOCOUTQNSD, &n) == 0 && n > 0 ? std::size_t(n) : 0;
    }
    std::size_t Send(const Uint8* data, std::size_t n)
    {
        const ssize_t sent = send(conn, data, n, MSG_NOSIGNAL);
        return sent > 0 ? std::size_t(sent) : 0;
    }
    // What the client sends (its handshake and requests) is read and dropped.
    std::size_t Drain()
    {
        Uint8 buffer[4096];
        std::size_t total = 0;
        ssize_t n;
        while (conn >= 0 && (n = recv(conn, buffer, sizeof buffer, 0)) > 0)
            total += std::size_t(n);
        return total;
    }
    void Reset()
    {
        if (conn < 0)
            return;
        const linger now{1, 0};
        setsockopt(conn, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        close(conn);
        conn = -1;
    }
};

// The bytes the session has taken from its transport, and where they are
// in what the server sent.
std::size_t gTaken = 0;
const std::vector<Uint8>* gSent = nullptr;

void Monitor(TTransport, const void* data, Uint32 count, Uint16 direction)
{
    if (direction != 0)
        return;
    if (gTaken + count > gSent->size() || std::memcmp(gSent->data() + gTaken, data, count) != 0)
        Fault("the transport gave bytes the server did not send, at %zu", gTaken);
    gTaken += count;
}

std::vector<Uint8> Header(bool isReply, Uint16 type, Uint32 id, Uint32 error, Uint32 total, Uint32 size)
{
    STransactHeader h;
    h.isReply = isReply ? 1 : 0;
    h.type = type;
    h.id = id;
    h.errorCode = error;
    h.totalSize = total;
    h.dataSize = size;
    std::vector<Uint8> bytes(kTransactHeaderSize);
    h.Write(bytes.data());
    return bytes;
}

// 1 to 128 bytes; then with its header a multiple of 128, to about 16 KiB
// (pushes of 64-byte units then end where requests do).
Uint32 SizeOf(Uint8 b)
{
    return b < 128 ? 1u + b : 128u * (b - 126u) - kTransactHeaderSize;
}

// A request's bytes, its own for its index: a run of a table of random
// bytes from a place of the index's own (any two requests differ within
// their first bytes); a field list when asked.
std::vector<Uint8> Content(std::size_t index, Uint32 size, bool asList)
{
    constexpr std::size_t kPlaces = 1 << 16; // more than the stream has requests
    static const std::vector<Uint8> table = [] {
        std::vector<Uint8> t(kPlaces + (1 << 15));
        Uint32 x = 0x9E3779B9;
        for (Uint8& b : t) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = Uint8(x >> 24);
        }
        return t;
    }();
    std::vector<Uint8> data(size);
    const std::size_t from = (index * 7919) % kPlaces;
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min<std::size_t>(size - done, table.size() - from);
        std::memcpy(data.data() + done, table.data() + from, n);
        done += n;
    }
    if (asList && size >= 6) {
        const Uint32 field = size - 6;
        const Uint8 head[6] = {0, 1, 0, 101, Uint8(field >> 8), Uint8(field)};
        std::memcpy(data.data(), head, 6);
    }
    return data;
}

enum Op : Uint8 {
    kOpRequests,  // count, size, kind: count + 1 whole requests, one after another
    kOpFirstPart, // size, split, kind: a request's first part; the rest comes with kOpRest
    kOpRest,      // size: the next part of the oldest request still in parts (0: all the rest)
    kOpReply,     // size, split, error: a part of the awaited reply (asked first when none is)
    kOpPush,      // size: that many bytes of what was sent into the socket, 64 a unit (255: all that fits)
    kOpPump,      // one pass of the loop: the transport's reports, the session's and the reader's messages
    kOpIdle,      // the application's idle step: the reply polled, then every request there is read
    kOpPoll,      // the awaited reply polled as a task polls it
    kOpRead,      // the reader takes its few now
    kOpReader,    // how the reader takes: 1 + (b & 31) a time (32 times that with b & 32), b & 64 comes back by a message of its own
    kOpCost,      // what each request read costs on the clock, by its kind
    kOpClock,     // the clock moves b milliseconds
    kOpAsk,       // a request is sent, and its reply awaited
    kOpCount
};
constexpr Uint8 kOpArgs[kOpCount] = {3, 3, 1, 3, 1, 0, 0, 0, 0, 1, 1, 1, 0};

struct Request {
    Uint16 type;
    std::vector<Uint8> data;
    std::size_t start;     // where its first header begins in the stream
    std::size_t end;       // just after its last byte; SIZE_MAX while parts are to come
    Uint32 sent = 0;       // data bytes in the stream so far
};

struct Run {
    Loop& loop;
    Server& server;
    UTransactSession* session = nullptr;
    TTransport transport = nullptr;
    std::vector<Uint8> stream; // everything the server sends, in order
    std::size_t pushed = 0;    // of it, into the socket
    std::vector<Request> requests;
    std::set<std::size_t> unread;
    std::deque<std::size_t> inParts; // requests whose rest is to come, oldest first
    std::size_t readCount = 0;

    // The request awaited and its reply as sent so far.
    UTransaction* asked = nullptr;
    Uint32 replyTotal = 0, replySent = 0, replyError = 0;
    std::vector<Uint8> replyData;
    std::vector<std::pair<std::size_t, Uint32>> replyParts; // where each part's data begins, its size
    std::size_t replyEnd = SIZE_MAX;

    // The reader.
    Uint32 take = 1;
    bool comesBack = false;
    bool drain = false; // at the end: every request there is, on every message
    Uint8 cost = 0;
    std::size_t readerCalls = 0;

    Run(Loop& l, Server& s) : loop(l), server(s) {}

    void Append(const std::vector<Uint8>& bytes) { stream.insert(stream.end(), bytes.begin(), bytes.end()); }
    bool Room(std::size_t bytes) const { return stream.size() + bytes <= kMaxStream; }

    // A request read: the first sent that has arrived whole and is still unread.
    void Check(Uint16 type, UFieldData* list)
    {
        auto it = unread.begin();
        while (it != unread.end() && requests[*it].start < gTaken && requests[*it].end > gTaken)
            ++it; // in parts, the rest not yet taken
        if (it == unread.end() || requests[*it].end > gTaken)
            Fault("request %zu read, but none is here whole and unread (%zu bytes taken)", readCount, gTaken);
        const std::size_t index = *it;
        const Request& r = requests[index];
        SHandle h = UFieldData::GetHandle(list);
        const Uint32 size = h ? UMemory::GetHandleSize(h) : 0;
        if (type != r.type)
            Fault("request %zu read as type %u, sent as %u", index, type, r.type);
        if (size != r.data.size())
            Fault("request %zu read with %u bytes, sent with %zu", index, size, r.data.size());
        const Uint8* bytes = UMemory::Peek(h);
        if (std::memcmp(bytes, r.data.data(), size) != 0) {
            Uint32 k = 0;
            while (bytes[k] == r.data[k])
                k++;
            Fault("request %zu read with other bytes from byte %u of %u", index, k, size);
        }
        unread.erase(it);
        readCount++;
        FuzzReached();
    }

    Uint32 Read(Uint32 most)
    {
        StFieldData list;
        Uint16 type = 0;
        Uint32 n = 0;
        for (; n < most && UTransactSession::ReadRequest(session, list, type); n++) {
            Check(type, list);
            // A handler's time, by the kind of request: where a turn ends.
            static const Uint8 kCosts[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 2, 3}, {2, 2, 2, 2}};
            loop.clock.Advance(kCosts[cost & 3][type & 3]);
        }
        return n;
    }

    static void ReaderProc(void* object, void* ref, Uint32 id, const void*, Uint32)
    {
        if (id != kMsgTransportData)
            return;
        auto* run = static_cast<Run*>(object);
        run->readerCalls++;
        const Uint32 most = run->drain ? ~0u : run->take;
        if (run->Read(most) == most && run->comesBack && !run->drain)
            UApplication::PostMessage(kMsgTransportData, nullptr, 0, 0, ReaderProc, object, ref);
    }

    void SetReader(Uint8 b)
    {
        take = (1 + (b & 31)) * (b & 32 ? 32 : 1);
        comesBack = b & 64;
    }

    void Ask()
    {
        if (asked)
            return;
        asked = UTransaction::New(session, kAskType);
        UTransaction::SetTimeout(asked, 0x40000000); // the clock moves only as the input says
        StFieldData empty;
        UTransaction::Send(asked, empty);
        replyTotal = replySent = replyError = 0;
        replyData.clear();
        replyParts.clear();
        replyEnd = SIZE_MAX;
    }

    Uint32 ReplyBytesTaken() const
    {
        Uint32 n = 0;
        for (auto [at, size] : replyParts)
            if (gTaken > at)
                n += Uint32(std::min<std::size_t>(gTaken - at, size));
        return n;
    }

    void Poll()
    {
        if (!asked)
            return;
        const bool complete = UTransaction::IsComplete(asked);
        if (complete != (replyEnd <= gTaken))
            Fault("the reply %s, %zu of its %zu bytes taken", complete ? "complete early" : "not complete", gTaken,
                  replyEnd);
        if (UTransaction::GetReceivedSize(asked) != ReplyBytesTaken())
            Fault("the reply shows %u bytes received, %u arrived", UTransaction::GetReceivedSize(asked),
                  ReplyBytesTaken());
        if (!complete)
            return;
        StFieldData list;
        UTransaction::GetData(asked, list);
        SHandle h = UFieldData::GetHandle(list);
        const Uint32 size = h ? UMemory::GetHandleSize(h) : 0;
        if (size != replyData.size() || std::memcmp(UMemory::Peek(h), replyData.data(), size) != 0)
            Fault("the reply read with %u bytes, other than the %zu sent", size, replyData.size());
        if (UTransaction::GetErrorCode(asked) != replyError)
            Fault("the reply's error %u, sent %u", UTransaction::GetErrorCode(asked), replyError);
        UTransaction::Dispose(asked);
        asked = nullptr;
    }

    // Until the bytes pushed that the system let go are at the client's
    // end: the session's reads then take what the input decided, however
    // the system schedules. (Bounded, for a machine under load.)
    void WaitArrived() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (gTaken + UTransport::GetReceiveSize(transport) + server.Held() < pushed &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    void Push(std::size_t most)
    {
        const std::size_t inFlight = pushed - gTaken;
        std::size_t n = std::min(most, stream.size() - pushed);
        n = std::min(n, inFlight < kMaxInFlight ? kMaxInFlight - inFlight : 0);
        while (n) {
            const std::size_t sent = server.Send(stream.data() + pushed, n);
            if (!sent)
                break;
            pushed += sent;
            n -= sent;
        }
        WaitArrived();
    }

    void Pump()
    {
        UApplication::ProcessMessages();
        server.Drain();
    }

    void Requests(Uint8 count, Uint8 size, Uint8 kind)
    {
        for (Uint32 i = 0; i <= count; i++) {
            const Uint32 n = SizeOf(size) + (kind & 0x40 ? i % 3 : 0);
            if (!Room(kTransactHeaderSize + n))
                return;
            const std::size_t index = requests.size();
            const Uint16 type = Uint16(100 + (kind & 0x10 ? (kind + i) & 7 : kind & 7));
            Request r{type, Content(index, n, kind & 0x20), stream.size(), 0, n};
            Append(Header(false, type, kFirstRequestId + Uint32(index), 0, n, n));
            Append(r.data);
            r.end = stream.size();
            requests.push_back(std::move(r));
            unread.insert(index);
        }
    }

    void FirstPart(Uint8 size, Uint8 split, Uint8 kind)
    {
        const Uint32 total = SizeOf(size) + 1;
        const Uint32 first = 1 + split % (total - 1);
        if (inParts.size() >= kMaxPending || !Room(kTransactHeaderSize + first))
            return;
        const std::size_t index = requests.size();
        const Uint16 type = Uint16(100 + (kind & 7));
        Request r{type, Content(index, total, kind & 0x20), stream.size(), SIZE_MAX, first};
        Append(Header(false, type, kFirstRequestId + Uint32(index), 0, total, first));
        stream.insert(stream.end(), r.data.begin(), r.data.begin() + first);
        requests.push_back(std::move(r));
        unread.insert(index);
        inParts.push_back(index);
    }

    void Rest(Uint8 size)
    {
        if (inParts.empty())
            return;
        Request& r = requests[inParts.front()];
        const Uint32 total = Uint32(r.data.size()), left = total - r.sent;
        const Uint32 n = size ? std::min<Uint32>(left, size) : left;
        if (!Room(kTransactHeaderSize + n))
            return;
        Append(Header(false, r.type, kFirstRequestId + Uint32(inParts.front()), 0, total, n));
        stream.insert(stream.end(), r.data.begin() + r.sent, r.data.begin() + r.sent + n);
        r.sent += n;
        if (r.sent == total) {
            r.end = stream.size();
            inParts.pop_front();
        }
    }

    void Reply(Uint8 size, Uint8 split, Uint8 error)
    {
        Ask();
        if (replyEnd != SIZE_MAX)
            return; // sent whole, not yet polled
        if (replyTotal == 0) {
            replyTotal = SizeOf(size);
            replyError = error & 0x80 ? error & 0x7F : 0;
            replyData = Content(0x8000 + UTransaction::GetID(asked), replyTotal, true);
        }
        const Uint32 left = replyTotal - replySent;
        const Uint32 n = split ? std::min<Uint32>(left, split) : left;
        if (!Room(kTransactHeaderSize + n))
            return;
        Append(Header(true, kAskType, UTransaction::GetID(asked), replyError, replyTotal, n));
        replyParts.emplace_back(stream.size(), n);
        stream.insert(stream.end(), replyData.begin() + replySent, replyData.begin() + replySent + n);
        replySent += n;
        if (replySent == replyTotal)
            replyEnd = stream.size();
    }

    void Connect(Uint32 cap)
    {
        session = UTransactSession::New(1, true, 0, cap);
        UTransactSession::SetMessageHandler(session, ReaderProc, this);
        transport = UTransactSession::GetTransport(session);
        STransportAddress address;
        const Uint32 size = UTransport::MakeAddress(address, "127.0.0.1", 9, server.port);
        UTransactSession::Connect(session, &address, size, 30);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Uint16 step = 0;
        while (step < 2 || !server.Accept()) {
            if (std::chrono::steady_clock::now() > until)
                Fault("no loopback connection");
            UApplication::ProcessMessages();
            step = UTransactSession::Establish(session);
            loop.loop->PumpWithin(1);
        }
        static const Uint8 kAnswer[8] = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
        if (server.Send(kAnswer, sizeof kAnswer) != sizeof kAnswer)
            Fault("the handshake answer did not go");
        while (UTransactSession::Establish(session) != 3) {
            if (std::chrono::steady_clock::now() > until)
                Fault("no handshake answer");
            UApplication::ProcessMessages();
            loop.loop->PumpWithin(1);
        }
        server.Drain();
        gTaken = 0;
        gSent = &stream;
        UTransport::SetDataMonitor(transport, Monitor);
    }

    void Script(const Uint8* data, std::size_t size)
    {
        std::size_t pos = 0;
        while (pos < size) {
            const Uint8 op = data[pos++] % kOpCount;
            Uint8 a[3] = {0, 0, 0};
            for (Uint8 k = 0; k < kOpArgs[op] && pos < size; k++)
                a[k] = data[pos++];
            switch (op) {
            case kOpRequests: Requests(a[0], a[1], a[2]); break;
            case kOpFirstPart: FirstPart(a[0], a[1], a[2]); break;
            case kOpRest: Rest(a[0]); break;
            case kOpReply: Reply(a[0], a[1], a[2]); break;
            case kOpPush: Push(a[0] == 255 ? kMaxStream : (std::size_t(a[0]) + 1) * 64); break;
            case kOpPump: Pump(); break;
            case kOpIdle:
                Poll();
                Read(~0u);
                break;
            case kOpPoll: Poll(); break;
            case kOpRead: Read(take); break;
            case kOpReader: SetReader(a[0]); break;
            case kOpCost: cost = a[0]; break;
            case kOpClock: loop.clock.Advance(a[0]); break;
            case kOpAsk: Ask(); break;
            default: break;
            }
            if (UTransactSession::IsBroken(session))
                Fault("the session broke after %zu requests, %zu bytes taken", readCount, gTaken);
        }
    }

    // The rest goes out; the reader takes everything on the session's
    // messages, after one idle step, as the application does.
    void Finish()
    {
        drain = true;
        Poll();
        Read(~0u);
        std::size_t quiet = 0, passes = 0;
        while (quiet < 3) {
            if (++passes > 200000)
                Fault("the stream was never read whole: %zu of %zu bytes taken", gTaken, stream.size());
            if (UTransactSession::IsBroken(session))
                Fault("the session broke after %zu requests, %zu bytes taken", readCount, gTaken);
            const auto before = std::make_tuple(gTaken, readCount, readerCalls, pushed, asked);
            Push(kMaxStream);
            Pump();
            Poll();
            // Quiet only with every byte pushed at the client's end: a busy
            // machine may hold some back for a while.
            const bool arrived = gTaken + UTransport::GetReceiveSize(transport) + server.Held() >= pushed;
            const bool same = std::make_tuple(gTaken, readCount, readerCalls, pushed, asked) == before;
            quiet = same && arrived ? quiet + 1 : 0;
        }
        if (pushed != stream.size() || gTaken != stream.size())
            Fault("%zu of %zu bytes sent, %zu taken", pushed, stream.size(), gTaken);
        for (std::size_t index : unread)
            if (requests[index].end != SIZE_MAX)
                Fault("request %zu of %zu never read (%zu read)", index, requests.size(), readCount);
        if (asked && replyEnd != SIZE_MAX)
            Fault("the reply never came whole");
    }

    void Close()
    {
        UTransaction::Dispose(asked);
        asked = nullptr;
        UTransactSession::Dispose(session);
        server.Reset();
        UApplication::FlushMessages(nullptr, nullptr, nullptr);
        gSent = nullptr;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 1 << 16)
        return 0;
    static Loop loop;
    static bool init = (UApplication::Init(), UTransport::Init(), true);
    (void)init;
    static Server server;
    Run run(loop, server);
    // The product's cap, or one whose mark (a 32nd) the stream passes.
    static const Uint32 kCaps[4] = {CTransactQueue::kDefaultPendingLimit, 4 << 20, 1 << 20,
                                    CTransactQueue::kDefaultPendingLimit};
    run.Connect(kCaps[(data[3] >> 1) & 3]);
    static const Uint32 kTurns[5] = {UTransactSession::kDefaultTurnSize, 4096, 32 * 1024, 256 * 1024,
                                     UTransactSession::kUnboundedTurn};
    UTransactSession::SetTurnSize(run.session, kTurns[data[0] % 5]);
    run.SetReader(data[1]);
    run.cost = data[2];
    try {
        if (data[3] & 1)
            run.Ask();
        run.Script(data + 4, size - 4);
        run.Finish();
    } catch (const SError& e) {
        Fault("raised %d/%d after %zu requests", e.errClass, e.code, run.readCount);
    }
    run.Close();
    return 0;
}

// Receiving through a transaction session against a plain reader of the same
// framing (blocking reads of 256 KiB; whole transactions parsed where they
// lie in the read buffer, only those split across reads copied; the field
// index of ids and offsets, the same fields read), and beside it the floor
// of a drain that drops the bytes. The test peer (on its own thread, keeping
// no record of it) sends, from memory, 100,000 small unasked chat
// transactions and then the reply to a user-list request with 10,000 user
// entries (field 300). The session reassembles them, the idle step takes and
// indexes every request, and the reply's entries are walked. The times run
// from the peer's first byte to the last byte taken. The plain reader keeps
// ahead of the peer and waits for its bytes (its wall time is the sender's),
// the session does not: the target, at most 2, is on each reading thread's
// own CPU time, the work of reading the same bytes; wall times are printed
// for the record.
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "platform/event_loop.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/RawClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using peer::Bytes;

constexpr Uint32 kRequests = 100000;
constexpr Uint32 kUsers = 10000;
constexpr int kRounds = 21;
constexpr auto kSideLimit = std::chrono::seconds(20); // a side's run, far above its usual 5-20 ms

// A side that did not do all its work has no time to compare: the whole
// benchmark fails with the reason instead of printing a ratio.
struct SideFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A plain read blocks until its bytes come: once a side's time is up, this
// closes its connection from another thread, so the read returns short (the
// reader itself stays the plain blocking one).
class SideDeadline {
public:
    SideDeadline(peer::MirolanServer& server, std::size_t connection)
        : mThread([this, &server, connection] {
              std::unique_lock<std::mutex> lock(mMutex);
              if (!mWake.wait_for(lock, kSideLimit, [&] { return mStopped; }))
                  server.Close(connection, false);
          })
    {
    }
    ~SideDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopped = true;
        }
        mWake.notify_one();
        mThread.join();
    }
    SideDeadline(const SideDeadline&) = delete;
    SideDeadline& operator=(const SideDeadline&) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopped = false;
    std::thread mThread; // last: it uses the members above
};

void PutPart(Bytes& out, Uint8 isReply, Uint16 type, Uint32 id, const Bytes& data)
{
    peer::TransactHeader h;
    h.isReply = isReply;
    h.type = type;
    h.id = id;
    h.totalSize = h.dataSize = Uint32(data.size());
    peer::PutBytes(out, h.Encode());
    peer::PutBytes(out, data);
}

// The stream after the handshake; the reply answers the session's first id.
Bytes BuildStream(Uint32 replyId)
{
    Bytes out;
    for (Uint32 i = 0; i < kRequests; i++) {
        peer::FieldList f;
        f.AddInteger(kFieldChatId, i % 7);
        std::string line = "\rguest";
        line += std::to_string(i % 100);
        line += ":  hello everybody";
        f.AddText(kFieldData, line);
        PutPart(out, 0, kTranChatMessage, 0x10000 + i, f.Encode());
    }
    peer::FieldList users;
    for (Uint32 i = 0; i < kUsers; i++) {
        Bytes entry;
        const std::string name = "user" + std::to_string(i);
        peer::PutU16(entry, Uint16(i + 1));
        peer::PutU16(entry, 128);
        peer::PutU16(entry, 0);
        peer::PutU16(entry, Uint16(name.size()));
        peer::PutText(entry, name);
        users.Add(kFieldUserNameWithInfo, entry);
    }
    PutPart(out, 1, 0, replyId, users.Encode());
    return out;
}

struct SessionRun {
    UTransactSession* session = nullptr;
    UTransaction* userList = nullptr;
    Uint32 requests = 0;
    Uint32 users = 0;
    Uint64 checksum = 0;
    bool done = false;
};

// The application's idle step, reduced to what receiving costs.
void IdleStep(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* run = static_cast<SessionRun*>(object);
    if (run->done || !UTransactSession::IsEstablished(run->session))
        return;
    StFieldData list;
    Uint16 type = 0;
    while (UTransactSession::ReadRequest(run->session, list, type)) {
        run->checksum += UFieldData::GetInteger(list, kFieldChatId) + UFieldData::GetFieldCount(list) + type;
        run->requests++;
    }
    if (run->userList && UTransaction::IsComplete(run->userList)) {
        UTransaction::GetData(run->userList, list);
        const Uint16 count = UFieldData::GetFieldCount(list);
        Uint8 entry[64];
        for (Uint32 i = 1; i <= count; i++) {
            if (UFieldData::GetFieldIDByIndex(list, i) != kFieldUserNameWithInfo)
                continue;
            run->checksum += UFieldData::ReadFieldByIndex(list, i, entry, sizeof entry);
            run->users++;
        }
        UTransaction::Dispose(run->userList);
        run->userList = nullptr;
    }
    run->done = run->requests == kRequests && run->users == kUsers;
}

// Connections are numbered in the order the peer accepted them; only the
// sessions ask for the user list.
struct Counters {
    std::size_t connections = 0;
    std::size_t userLists = 0;
};

bench::Sample TimeSession(peer::MirolanServer& server, const Bytes& stream, Counters& counters)
{
    SessionRun run;
    run.session = UTransactSession::New(1, true, 0);
    UTransactSession::SetMessageHandler(run.session, IdleStep, &run);
    UTransactSession::SetProtocol(run.session, FourCC("MIRO"), 2);
    STransportAddress address;
    const Uint32 size = UTransport::MakeAddress(address, "127.0.0.1", 9, server.Port());
    UTransactSession::Connect(run.session, &address, size, 30);
    struct Handshake {
        UTransactSession* session;
        bool established = false;
        bool refused = false;
    } handshake{run.session};
    TMessageProc proc = [](void* object, void*, Uint32, const void*, Uint32) {
        auto* h = static_cast<Handshake*>(object);
        try {
            h->established = UTransactSession::Establish(h->session) == 3;
        } catch (const SError&) {
            h->refused = true;
        }
    };
    UTransactSession::SetMessageHandler(run.session, proc, &handshake);
    const std::size_t connection = counters.connections++;
    // The loop waits for events: a timer of its own ends a wait for bytes
    // that never come.
    bool expired = false;
    platform::EventLoop& loop = platform::MainLoop();
    const platform::TimerId limit = loop.AddTimer(
        std::chrono::duration_cast<std::chrono::milliseconds>(kSideLimit).count(), false, [&] { expired = true; });
    const char* failure = nullptr;
    bench::Sample s;
    if (!bench::PumpUntil(&loop, [&] { return handshake.established || handshake.refused || expired; }) ||
        !handshake.established) {
        failure = "the session's handshake failed";
    } else {
        UTransactSession::SetMessageHandler(run.session, IdleStep, &run);
        run.userList = UTransaction::New(run.session, kTranGetUserList);
        StFieldData empty;
        UTransaction::Send(run.userList, empty);
        if (!server.WaitForRequest(kTranGetUserList, peer::Millis(5000), counters.userLists++)) {
            failure = "the session's user list request did not arrive";
        } else {
            bool finished = false;
            Bytes sent = stream; // copied before the clock starts: the peer takes it by value
            s = bench::Measure([&] {
                server.SendRaw(connection, std::move(sent));
                finished = bench::PumpUntil(
                    &loop, [&] { return run.done || UTransactSession::IsBroken(run.session) || expired; });
            });
            if (!finished || !run.done)
                failure = "the session's run did not finish";
        }
    }
    if (failure)
        std::fprintf(stderr, "bench_session: %s: %u of %u requests, %u of %u users\n", failure, run.requests,
                     kRequests, run.users, kUsers);
    loop.RemoveTimer(limit);
    UTransaction::Dispose(run.userList);
    UTransactSession::Dispose(run.session);
    if (server.IsEstablished(connection))
        server.Close(connection, false);
    if (failure)
        throw SideFailed(failure);
    return s;
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t Be16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

// The plain way to the same fields: whole transactions are parsed where
// they lie in the read buffer; only one split across two reads is copied,
// into a carry buffer reused from one to the next.
struct PlainReader {
    std::vector<std::uint8_t> carry; // the start of a transaction split across reads
    struct Field {
        std::uint16_t id;
        std::uint16_t size;
        std::uint32_t offset;
    };
    std::vector<Field> fields; // the index, reused
    Uint32 requests = 0, users = 0;
    Uint64 checksum = 0;
    bool bad = false;
    // The bytes a transaction starting at p needs in all, 0 while its header is incomplete.
    std::size_t Needed(const std::uint8_t* p, std::size_t n)
    {
        if (n < 20)
            return 0;
        const std::uint32_t size = Be32(p + 16);
        if (size > 2097152 || size != Be32(p + 12)) {
            bad = true;
            return 0;
        }
        return 20 + std::size_t(size);
    }

    void Take(const std::uint8_t* p, std::size_t n)
    {
        if (bad)
            return;
        if (!carry.empty()) {
            // complete the header first, then the data it announces
            std::size_t need = Needed(carry.data(), carry.size());
            if (!need) {
                const std::size_t k = std::min(n, 20 - std::min<std::size_t>(20, carry.size()));
                carry.insert(carry.end(), p, p + k);
                p += k, n -= k;
                need = Needed(carry.data(), carry.size());
                if (!need)
                    return;
            }
            const std::size_t k = std::min(n, need - carry.size());
            carry.insert(carry.end(), p, p + k);
            p += k, n -= k;
            if (carry.size() < need)
                return;
            Transaction(carry.data(), need);
            carry.clear();
        }
        while (!bad) {
            const std::size_t need = Needed(p, n);
            if (!need || need > n)
                break;
            Transaction(p, need);
            p += need, n -= need;
        }
        if (!bad)
            carry.assign(p, p + n);
    }

    void Transaction(const std::uint8_t* t, std::size_t n)
    {
        const std::uint8_t* data = t + 20;
        const std::size_t size = n - 20;
        if (!Index(data, size))
            return;
        if (t[1] == 0) {
            Uint32 chat = 0;
            for (const Field& f : fields)
                if (f.id == kFieldChatId)
                    for (std::uint32_t b = 0; b < f.size; b++)
                        chat = chat << 8 | data[f.offset + b];
            checksum += chat + fields.size();
            requests++;
            return;
        }
        Uint8 entry[64];
        for (const Field& f : fields) {
            if (f.id != kFieldUserNameWithInfo)
                continue;
            const std::size_t k = std::min<std::size_t>(f.size, sizeof entry);
            std::memcpy(entry, data + f.offset, k);
            checksum += k;
            users++;
        }
    }

    bool Index(const std::uint8_t* data, std::size_t size)
    {
        fields.clear();
        if (size < 2)
            return !(bad = size != 0);
        const std::uint16_t count = Be16(data);
        std::size_t at = 2;
        for (std::uint16_t i = 0; i < count; i++) {
            if (size - at < 4)
                return !(bad = true);
            const std::uint16_t fieldSize = Be16(data + at + 2);
            if (size - at - 4 < fieldSize)
                return !(bad = true);
            fields.push_back(Field{Be16(data + at), fieldSize, std::uint32_t(at + 4)});
            at += 4 + fieldSize;
        }
        return true;
    }
};

// A client past the handshake, the connection's number, and the bytes
// read by `read` timed.
template <class Read>
bench::Sample TimePlain(peer::MirolanServer& server, const Bytes& stream, Counters& counters, Read&& read)
{
    peer::RawClient client(server.Port());
    client.Send(Bytes{'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2});
    const std::optional<Bytes> answer = client.Read(8);
    const std::size_t connection = counters.connections++;
    if (!answer || *answer != Bytes{'T', 'R', 'T', 'P', 0, 0, 0, 0} || !server.WaitForEstablished(connection))
        throw SideFailed("a plain client's handshake failed");
    std::size_t got = 0;
    bench::Sample s;
    {
        SideDeadline deadline(server, connection);
        Bytes sent = stream; // copied before the clock starts: the peer takes it by value
        s = bench::Measure([&] {
            server.SendRaw(connection, std::move(sent));
            got = read(client);
        });
    }
    server.Close(connection, false);
    if (got != stream.size()) {
        std::fprintf(stderr, "bench_session: a plain client read %zu of %zu bytes\n", got, stream.size());
        throw SideFailed("a plain read did not finish");
    }
    return s;
}

bench::Sample TimePlainReader(peer::MirolanServer& server, const Bytes& stream, Counters& counters)
{
    PlainReader reader;
    reader.carry.reserve(1 << 16);
    const bench::Sample s = TimePlain(server, stream, counters, [&](peer::RawClient& client) {
        return client.Drain(stream.size(), [&](const std::uint8_t* p, std::size_t n) { reader.Take(p, n); },
                            kSideLimit);
    });
    if (reader.bad || reader.requests != kRequests || reader.users != kUsers) {
        std::fprintf(stderr, "bench_session: the plain reader got %u of %u requests, %u of %u users%s\n",
                     reader.requests, kRequests, reader.users, kUsers, reader.bad ? ", bad framing" : "");
        throw SideFailed("the plain reader did not read everything");
    }
    return s;
}

bench::Sample TimePlainDrain(peer::MirolanServer& server, const Bytes& stream, Counters& counters)
{
    return TimePlain(server, stream, counters, [&](peer::RawClient& client) {
        return client.Drain(stream.size(), [](const std::uint8_t*, std::size_t) {}, kSideLimit);
    });
}

} // namespace

int main()
{
    UApplication::Init();
    UTransport::Init();
    peer::MirolanServer server;
    server.OnRequest(kTranGetUserList, peer::Reply::Ignore());
    server.SetRecordSent(false);
    server.Start();

    const Bytes stream = BuildStream(1); // a new session's first id
    Counters counters;
    // three sides: the drain's rounds sit between the other two's
    std::vector<bench::Sample> floor;
    bench::Rounds r;
    try {
        r = bench::Alternate(
            kRounds,
            [&](int) {
                floor.push_back(TimePlainDrain(server, stream, counters));
                return TimePlainReader(server, stream, counters);
            },
            [&](int) { return TimeSession(server, stream, counters); });
    } catch (const std::exception& e) {
        server.Stop();
        std::printf("bench_session: FAILED, %s; no ratio to compare\n", e.what());
        return 1;
    } catch (const SError& e) {
        server.Stop();
        std::printf("bench_session: FAILED, error %d/%d; no ratio to compare\n", e.errClass, e.code);
        return 1;
    }
    server.Stop();

    std::printf("bench_session: %u transactions + 1 reply of %u users, %zu bytes over loopback, %d rounds\n",
                kRequests, kUsers, stream.size(), kRounds);
    bench::PrintSide("drain (floor):", floor, double(stream.size()));
    bench::PrintSide("plain reader:", r.base, double(stream.size()));
    bench::PrintSide("session receive:", r.ours, double(stream.size()));
    // Each side's own CPU time in place of its wall time.
    auto cpuOf = [](const std::vector<bench::Sample>& v) {
        std::vector<bench::Sample> out;
        for (const bench::Sample& x : v)
            out.push_back(bench::Sample{x.cpu, x.cpu});
        return out;
    };
    bench::PrintRatio("session/drain, wall:", bench::RatioOf({floor, r.ours}, bench::Ratio::Time), "for the record");
    bench::PrintRatio("session/reader, wall:", bench::RatioOf(r, bench::Ratio::Time), "for the record");
    const bench::Spread s = bench::RatioOf({cpuOf(r.base), cpuOf(r.ours)}, bench::Ratio::Time);
    return bench::Verdict(bench::Target("session/reader, CPU:", s, bench::Ratio::Time, 2));
}

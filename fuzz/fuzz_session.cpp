// A server as the session meets it: the handshake answer (the first 8
// bytes), then the stream of transactions, taken in pieces whose size the
// last byte chooses. The server's requests are read as the application
// reads them, or, when that byte is odd, taken as transactions. Reading goes
// in the session's turns on a loop of the target's own, whose clock moves
// only as requests are handled (each takes its type's two low bits in
// milliseconds): where a turn ends is the input's alone, and the loop's
// posted messages run until the turn goes on and the piece is read whole.
// (fuzz_transact holds the queue to its cap.)
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "fuzz/FuzzReached.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr Uint32 kCap = 1 << 20;
const FuzzMustRun kMustRun{"UTransactSession::TurnGoesOnProc"};

struct Loop {
    platform::clock::ManualClock clock;
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    Loop() { platform::SetMainLoop(loop.get()); }
    ~Loop() { platform::SetMainLoop(nullptr); }
};

// The application's step on the session's message 100: read until the
// session says there is nothing more for now.
struct Reader {
    UTransactSession* session = nullptr;
    platform::clock::ManualClock* clock = nullptr;
    bool stepped = false;

    void Step()
    {
        stepped = true;
        StFieldData fields;
        Uint16 type = 0;
        while (UTransactSession::ReadRequest(session, fields, type)) {
            UFieldData::GetFieldCount(fields);
            clock->Advance(type & 3);
        }
    }
    static void Proc(void* object, void*, Uint32 id, const void*, Uint32)
    {
        if (id == kMsgTransportData)
            static_cast<Reader*>(object)->Step();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 1 << 22)
        return 0;
    static Loop loop;
    static bool init = (UApplication::Init(), UTransport::Init(), true);
    (void)init;
    const Uint32 piece = 1 + Uint32(data[size - 1]) * 64;
    const bool taking = data[size - 1] & 1;
    size -= 1;
    UTransactSession* session = UTransactSession::New(1, true, 0, kCap);
    Reader reader{session, &loop.clock};
    UTransactSession::SetMessageHandler(session, Reader::Proc, &reader);
    try {
        UTransactSession::AcceptAnswer(session, data);
        FuzzReached();
        for (size_t pos = 8; pos < size && !UTransactSession::IsBroken(session); pos += piece) {
            Uint32 n = Uint32(size - pos < piece ? size - pos : piece);
            UTransactSession::Accept(session, data + pos, n);
            if (!taking) {
                reader.Step();
                // A turn out of time goes on once the loop has run; the
                // session then posts its message 100 again.
                do {
                    reader.stepped = false;
                    UApplication::ProcessMessages();
                } while (reader.stepped);
                continue;
            }
            StFieldData fields;
            while (UTransaction* t = UTransactSession::TakeRequest(session, 0, true)) {
                try {
                    UTransaction::GetData(t, fields);
                    UFieldData::GetFieldCount(fields);
                } catch (const SError&) {
                }
                UTransaction::Dispose(t);
            }
        }
    } catch (const SError&) {
    }
    UTransactSession::Dispose(session);
    UApplication::FlushMessages(nullptr, nullptr, nullptr);
    return 0;
}

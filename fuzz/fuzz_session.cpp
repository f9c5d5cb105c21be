// A server as the session meets it: the handshake answer (the first 8
// bytes), then the stream of transactions, taken in pieces whose size the
// last byte chooses. The server's requests are read as the application
// reads them, or, when that byte is odd, taken as transactions. (fuzz_transact
// holds the queue to its cap.)
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr Uint32 kCap = 1 << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 1 << 22)
        return 0;
    static bool init = (UApplication::Init(), UTransport::Init(), true);
    (void)init;
    const Uint32 piece = 1 + Uint32(data[size - 1]) * 64;
    const bool taking = data[size - 1] & 1;
    size -= 1;
    UTransactSession* session = UTransactSession::New(1, true, 0, kCap);
    try {
        UTransactSession::AcceptAnswer(session, data);
        FuzzReached();
        for (size_t pos = 8; pos < size && !UTransactSession::IsBroken(session); pos += piece) {
            Uint32 n = Uint32(size - pos < piece ? size - pos : piece);
            UTransactSession::Accept(session, data + pos, n);
            StFieldData fields;
            Uint16 type = 0;
            if (!taking) {
                while (UTransactSession::ReadRequest(session, fields, type))
                    UFieldData::GetFieldCount(fields);
                continue;
            }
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

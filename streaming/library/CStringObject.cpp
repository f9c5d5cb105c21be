/*
 * Collects UTF-16 text from a stream whose bytes may come in pieces. Unflatten takes over the
 * stream and reads what is there; each later data message runs ReadText again, which appends to
 * the same text. Once the buffer reports its end, ReadText closes it.
 */
#include "streaming/library/CStringObject.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/MessageCodes.h"

#include <cstring>

namespace Orvix {

void CStringObject::Unflatten(std::unique_ptr<CInStream>& stream)
{
    AtBoundary<CMessageException>(2, [&] {
        SetStream(stream);
        ReadText();
    });
}

void CStringObject::ListenToMessage(const CMessage& message)
{
    if (message.Code() == kMsgDataReceived)
        AtBoundary<CMessageException>(2, [&] { ReadText(); });
    else
        CFlattenable::ListenToMessage(message);
}

void CStringObject::ReadText()
{
    CStreamBuffer* buffer = GetStream().GetBuffer();
    if (!buffer || !buffer->IsOpen())
        return;
    std::uint8_t chunk[kChunk];
    while (std::uint32_t n = buffer->Available()) {
        std::uint32_t start = 0;
        if (mPending) {
            chunk[0] = mPendingByte;
            start = 1;
            mPending = false;
        }
        // A carried byte occupies chunk[0], which leaves room for 8191 bytes.
        std::uint32_t room = kChunk - start;
        std::uint32_t got = buffer->Read(chunk + start, n < room ? n : room);
        std::uint32_t total = start + got;
        // Of 5 bytes, 0 to 3 form two units and byte 4 waits for its other half, even across
        // messages.
        if (total % 2) {
            mPendingByte = chunk[total - 1];
            mPending = true;
            total--;
        }
        // a zero unit ends what this chunk gives
        for (std::uint32_t i = 0; i < total; i += 2) {
            char16_t unit;
            std::memcpy(&unit, chunk + i, 2);
            if (unit == 0)
                break;
            Append(unit);
        }
        // Without this, a Read that gives nothing while Available still reports bytes would loop
        // on.
        if (got == 0)
            break;
    }
    if (buffer->IsEOF())
        buffer->Close();
}

} // namespace Orvix

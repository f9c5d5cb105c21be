// A text read from a stream as UTF-16 units in machine order.
#pragma once

#include "streaming/library/CFlattenable.h"
#include "streaming/library/CString.h"

namespace Orvix {

class CStringObject : public CFlattenable, public CString {
public:
    static constexpr std::uint32_t kChunk = 8192;

    void Unflatten(std::unique_ptr<CInStream>& stream) override;
    void ListenToMessage(const CMessage& message) override;

private:
    void ReadText();

    std::uint8_t mPendingByte = 0;
    bool mPending = false;
};

} // namespace Orvix

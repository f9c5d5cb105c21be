// A handle on the buffer a reader reads from; it never owns the buffer.
#pragma once

#include "streaming/library/CStreamBuffer.h"

namespace Orvix {

class CInStream {
public:
    explicit CInStream(CStreamBuffer* buffer) : mBuffer(buffer) {}
    virtual ~CInStream() = default;
    CInStream(const CInStream&) = delete;
    CInStream& operator=(const CInStream&) = delete;

    CStreamBuffer* GetBuffer() const { return mBuffer; }

private:
    CStreamBuffer* mBuffer;
};

} // namespace Orvix

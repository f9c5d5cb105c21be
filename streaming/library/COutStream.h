// A handle on the buffer a writer writes to; it never owns the buffer.
#pragma once

#include "streaming/library/CStreamBuffer.h"

namespace Orvix {

class COutStream {
public:
    explicit COutStream(CStreamBuffer* buffer) : mBuffer(buffer) {}
    virtual ~COutStream() = default;
    COutStream(const COutStream&) = delete;
    COutStream& operator=(const COutStream&) = delete;

    CStreamBuffer* GetBuffer() const { return mBuffer; }

private:
    CStreamBuffer* mBuffer;
};

} // namespace Orvix

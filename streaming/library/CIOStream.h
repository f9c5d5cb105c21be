// Both handles on one buffer.
#pragma once

#include "streaming/library/CInStream.h"
#include "streaming/library/COutStream.h"

namespace Orvix {

class CIOStream : public CInStream, public COutStream {
public:
    explicit CIOStream(CStreamBuffer* buffer) : CInStream(buffer), COutStream(buffer) {}
    CStreamBuffer* GetBuffer() const { return CInStream::GetBuffer(); }
};

} // namespace Orvix

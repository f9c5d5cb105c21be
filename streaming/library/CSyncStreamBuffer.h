// The base of blocking buffers: always writable, no threshold, no notices.
#pragma once

#include "streaming/library/CStreamBuffer.h"

namespace Orvix {

class CSyncStreamBuffer : public CStreamBuffer {
public:
    bool CanWrite() override { return true; }
    void SetReadThreshold(std::uint32_t) override {}
    void AddListener(CListener&) override {}
};

} // namespace Orvix

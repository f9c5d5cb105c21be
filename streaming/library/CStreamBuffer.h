// The one interface behind which a TCP connection, a memory queue or a file
// moves bytes, with whole-value reads and writes in the buffer's byte order.
#pragma once

#include "streaming/library/CEndianOrder.h"

#include <cstdint>

namespace Orvix {

class CListener;
class CAsyncStreamBuffer;
template <class V, class O>
class TObjectMessageS;

class CStreamBuffer : public CEndianOrder {
public:
    static constexpr std::uint32_t kMaxValueSize = 1024;

    CStreamBuffer() = default;
    virtual ~CStreamBuffer() = default;
    CStreamBuffer(const CStreamBuffer&) = delete;
    CStreamBuffer& operator=(const CStreamBuffer&) = delete;

    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual std::uint32_t Write(const void* data, std::uint32_t count) = 0;
    virtual bool CanWrite() = 0;
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t Available() = 0;
    virtual void SetReadThreshold(std::uint32_t count) = 0;
    virtual bool IsEOF() = 0;
    virtual void AddListener(CListener& listener) = 0;

    // One Write or Read; any other count than asked throws code 3 (operation 2 or 1).
    void WriteExactly(const void* data, std::uint32_t count);
    void ReadExactly(void* buffer, std::uint32_t count);
    // A value of at most 1024 bytes; a larger size throws code 3, operation 2.
    void WriteValue(const void* value, std::uint32_t size);
    void ReadValue(void* value, std::uint32_t size);

    bool IsSourceOf(const TObjectMessageS<bool, CAsyncStreamBuffer&>& message) const;
};

} // namespace Orvix

/*
 * Builds whole-value transfers on the Read and Write that a subclass supplies. ReadValue and
 * WriteValue go through ReadExactly and WriteExactly, and reverse the bytes when IsSwapped says
 * so. A short count is not retried here: it throws at once.
 */
#include "streaming/library/CStreamBuffer.h"

#include "streaming/library/CAsyncStreamBuffer.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/OSErrorTable.h"
#include "streaming/library/TObjectMessageS.h"

#include <algorithm>
#include <cstring>

namespace Orvix {

void CStreamBuffer::WriteExactly(const void* data, std::uint32_t count)
{
    if (Write(data, count) != count)
        throw CStreamException(kCodeFailed, 0, 2);
}

void CStreamBuffer::ReadExactly(void* buffer, std::uint32_t count)
{
    if (Read(buffer, count) != count)
        throw CStreamException(kCodeFailed, 0, 1);
}

void CStreamBuffer::WriteValue(const void* value, std::uint32_t size)
{
    if (size > kMaxValueSize)
        throw CStreamException(kCodeFailed, 0, 2);
    if (!IsSwapped()) {
        WriteExactly(value, size);
        return;
    }
    // The caller's value is const, so the swap goes through a copy: bytes 01 02 03 04 leave as 04
    // 03 02 01.
    std::uint8_t area[kMaxValueSize];
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    for (std::uint32_t i = 0; i < size; i++)
        area[size - 1 - i] = bytes[i];
    WriteExactly(area, size);
}

void CStreamBuffer::ReadValue(void* value, std::uint32_t size)
{
    ReadExactly(value, size);
    if (IsSwapped() && size > 1) {
        auto* bytes = static_cast<std::uint8_t*>(value);
        std::reverse(bytes, bytes + size);
    }
}

bool CStreamBuffer::IsSourceOf(const TObjectMessageS<bool, CAsyncStreamBuffer&>& message) const
{
    // The sender is converted to its CStreamBuffer base first, so both pointers compared refer to
    // the same kind of subobject.
    return static_cast<const CStreamBuffer*>(&message.GetSender()) == this;
}

} // namespace Orvix

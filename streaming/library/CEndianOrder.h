// The byte order of a stream buffer's value operations. Every buffer starts
// with the swap flag set: values travel most significant byte first.
#pragma once

#include <cstdint>

namespace Orvix {

class CEndianOrder {
public:
    bool IsSwapped() const { return mSwap != 0; }
    void SetSwapped(bool swap) { mSwap = swap ? 1 : 0; }

private:
    std::uint8_t mSwap = 1;
};

} // namespace Orvix

// A message: a four-character code, packed big-endian ('CrDt' is 0x43724474).
#pragma once

#include <cstdint>

namespace Orvix {

constexpr std::uint32_t FourCC(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
           std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

class CMessage {
public:
    explicit CMessage(std::uint32_t code) : mCode(code) {}
    CMessage(const CMessage&) = default;
    virtual ~CMessage() = default;

    // A copy the caller owns.
    virtual CMessage* Clone() const { return new CMessage(*this); }

    std::uint32_t Code() const { return mCode; }

private:
    std::uint32_t mCode;
};

} // namespace Orvix

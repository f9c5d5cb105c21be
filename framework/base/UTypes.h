// Fixed-width types and the four-character codes used across the framework.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint8_t Uint8;
typedef std::int8_t Int8;
typedef std::uint16_t Uint16;
typedef std::int16_t Int16;
typedef std::uint32_t Uint32;
typedef std::int32_t Int32;
typedef std::uint64_t Uint64;
typedef std::int64_t Int64;

// A length-prefixed string: one length byte, then up to 255 bytes of Mac Roman.
typedef Uint8* Pstr;
typedef const Uint8* CPstr;

// Four-character codes are held as big-endian 32-bit values: 'TEXT' is 0x54455854.
constexpr Uint32 FourCC(const char (&s)[5])
{
    return (Uint32(Uint8(s[0])) << 24) | (Uint32(Uint8(s[1])) << 16) | (Uint32(Uint8(s[2])) << 8) | Uint32(Uint8(s[3]));
}

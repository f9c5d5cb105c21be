// Byte helpers of the test peer. The peer keeps its own encoders on purpose:
// it shares no code with the client, so a fault in one cannot hide in both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes& b, std::uint8_t v) { b.push_back(v); }
inline void PutU16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
inline void PutU32(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v >> 24));
    b.push_back(std::uint8_t(v >> 16));
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
inline void PutBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
inline void PutText(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }

// Callers check the bounds; these read big-endian at p.
inline std::uint16_t GetU16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
inline std::uint32_t GetU32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline std::string ToText(const std::uint8_t* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// "12 AB 00" for failure messages.
std::string Hex(const Bytes& b, std::size_t max = 64);

// Every byte complemented, as logins and passwords travel.
Bytes Complement(std::string_view text);

} // namespace peer

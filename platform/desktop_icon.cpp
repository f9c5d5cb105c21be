// PNG writing for the desktop's icon. Layout: the signature, then chunks of
// {u32 length, 4-byte type, data, u32 CRC of type and data}, big-endian:
// IHDR (width, height, depth 8, colour 6 RGBA, no interlace), one IDAT of a
// zlib stream of stored blocks (each row led by filter byte 0), IEND.
#include "platform/desktop_icon.h"

#include "platform/files.h"

#include <algorithm>
#include <array>

namespace platform::desktop {

namespace {

constexpr int kMaxSide = 1024;

void PutU32(std::string& out, std::uint32_t v)
{
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ std::uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutU32(out, Crc32(out, start));
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& argb)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        argb.size() != std::size_t(width) * std::size_t(height))
        return {};
    std::string raw;
    raw.reserve(std::size_t(height) * (1 + std::size_t(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            raw += char(p >> 16);
            raw += char(p >> 8);
            raw += char(p);
            raw += char(p >> 24);
        }
    }
    // zlib: header 0x78 0x01, stored blocks of at most 65,535 bytes, Adler-32.
    std::string z = "\x78\x01";
    for (std::size_t at = 0;;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (last)
            break;
    }
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + std::uint8_t(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, std::uint32_t(width));
    PutU32(header, std::uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

std::string IconPath(int side)
{
    const std::string s = std::to_string(side);
    return files::DataHome() + "/icons/hicolor/" + s + "x" + s + "/apps/" + kIconName + ".png";
}

} // namespace platform::desktop

/*
 * Converts between PCM WAV bytes and SWave. Reading goes from path to byte vector to ParseWave,
 * which walks the chunks and throws std::runtime_error on input it can't use. Writing builds the
 * whole file image in memory, then writes it in one call. The small helpers assemble and split
 * integers byte by byte, so the result doesn't depend on the host's byte order.
 */
#include "tools/wave/WaveFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::uint32_t Le32(const std::uint8_t* p)
{
    // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would shift
    // into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

} // namespace

SWave ParseWave(const std::vector<std::uint8_t>& b)
{
    // The size test comes first so that the iterator ranges after it stay inside the buffer.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        throw std::runtime_error("not a RIFF WAVE file");
    SWave wave;
    bool haveFormat = false, haveData = false;
    size_t pos = 12;
    while (b.size() - pos >= 8) {
        std::string id(b.begin() + pos, b.begin() + pos + 4);
        std::uint32_t size = Le32(&b[pos + 4]);
        pos += 8;
        // Compares against the bytes left instead of adding size to pos, so a huge size can't wrap
        // the sum.
        if (size > b.size() - pos)
            throw std::runtime_error("chunk '" + id + "' runs past the end of the file");
        const std::uint8_t* c = &b[pos];
        if (id == "fmt ") {
            if (size < 16)
                throw std::runtime_error("short fmt chunk");
            if (Le16(c) != 1)
                throw std::runtime_error("not uncompressed PCM");
            wave.channels = Le16(c + 2);
            wave.sampleRate = Le32(c + 4);
            std::uint16_t bits = Le16(c + 14);
            // Rejecting zero channels here also keeps FrameCount from dividing by zero below.
            if (wave.channels < 1 || wave.channels > 2 || (bits != 8 && bits != 16) || wave.sampleRate == 0)
                throw std::runtime_error("only 8- or 16-bit mono or stereo PCM is supported");
            wave.bytesPerSample = std::uint16_t(bits / 8);
            haveFormat = true;
        } else if (id == "data") {
            wave.samples.assign(c, c + size);
            haveData = true;
        }
        // Chunks are padded to even length, and the pad byte isn't counted in size: 5 data bytes
        // advance pos by 6.
        pos += size + (size & 1);
        // A last odd chunk may lack its pad byte, leaving pos one past the end; the unsigned
        // subtraction in the loop condition would then wrap.
        if (pos > b.size())
            break;
    }
    if (!haveFormat || !haveData)
        throw std::runtime_error("missing fmt or data chunk");
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo become 2 frames, 8 bytes. Done
    // after the loop because data may precede fmt.
    wave.samples.resize(size_t(wave.FrameCount()) * wave.channels * wave.bytesPerSample);
    return wave;
}

SWave ReadWave(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWave(bytes);
}

void WriteWave(const std::string& path, const SWave& wave)
{
    std::vector<std::uint8_t> out;
    std::uint32_t dataSize = std::uint32_t(wave.samples.size());
    std::uint16_t block = std::uint16_t(wave.channels * wave.bytesPerSample);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 is "WAVE" (4), the fmt chunk (8 + 16) and the data header (8). The pad byte counts here
    // but not in the data chunk's own size.
    Put32(out, 36 + dataSize + (dataSize & 1));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, wave.channels);
    Put32(out, wave.sampleRate);
    Put32(out, wave.sampleRate * block);
    Put16(out, block);
    Put16(out, std::uint16_t(wave.bytesPerSample * 8));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataSize);
    out.insert(out.end(), wave.samples.begin(), wave.samples.end());
    if (dataSize & 1)
        out.push_back(0);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // A failed open ends up here too, as the stream stays failed through the write.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

// Uncompressed PCM WAV files, as the sound generator writes them and the
// resource builder reads them. Layout: "RIFF" size "WAVE", then chunks; we
// need "fmt " (format 1, channels, rate, ..., bits) and "data".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SWave {
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bytesPerSample = 2;
    std::vector<std::uint8_t> samples; // interleaved, little-endian as in the file

    std::uint32_t FrameCount() const { return std::uint32_t(samples.size() / (channels * bytesPerSample)); }
};

// Throws std::runtime_error with the reason on a file that is not PCM WAV.
SWave ReadWave(const std::string& path);
SWave ParseWave(const std::vector<std::uint8_t>& bytes);
void WriteWave(const std::string& path, const SWave& wave);

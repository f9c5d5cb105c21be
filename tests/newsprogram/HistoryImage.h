// "News History" as the test writes and expects it, byte by byte: the
// 512-byte header, the index from block 1, the 64-byte bitmap of a new file
// at block 439 and each category's run in 32-byte blocks. Numbers are
// big-endian, the ids of a run little-endian.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct HistoryImage {
    using Key = std::array<std::uint8_t, 16>;
    struct Entry {
        Key key{};
        std::uint32_t firstBlock = 0; // 0: no run
        std::uint32_t stamp = 0;
        std::uint32_t stored = 0;
        std::vector<std::uint32_t> ids; // the run, ascending
    };
    static constexpr std::uint32_t kBlock = 32, kHeader = 512, kBitmapBlock = 439, kIndexCapacity = 500;
    static constexpr std::size_t kNewFileSize = 14592;

    std::vector<Entry> entries; // in key order
    std::uint32_t nextStamp = 1;

    static std::uint64_t BlockAt(std::uint32_t block) { return kHeader + std::uint64_t(block - 1) * kBlock; }
    static std::uint32_t RunBlocks(std::size_t ids) { return std::uint32_t((4 * (ids + 1) + kBlock - 1) / kBlock); }

    // The whole file: its runs written out to their last block's end.
    std::string Bytes() const
    {
        std::string f(kNewFileSize, '\0');
        auto put = [&](std::size_t at, std::uint32_t v, bool little = false) {
            if (f.size() < at + 4)
                f.resize(at + 4, '\0');
            for (int i = 0; i < 4; ++i)
                f[at + std::size_t(i)] = char(v >> (little ? 8 * i : 24 - 8 * i));
        };
        f.replace(0, 4, "nzmr");
        const std::uint32_t header[] = {2, kBlock, kBitmapBlock, 2, 56, 1, kIndexCapacity,
                                        std::uint32_t(entries.size()), nextStamp};
        for (std::size_t i = 0; i < std::size(header); ++i)
            put(4 + 4 * i, header[i]);
        // blocks 1 to 440: the index and the bitmap
        std::vector<bool> used(64 * 8, false);
        std::fill(used.begin(), used.begin() + 440, true);
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const Entry& entry = entries[e];
            const std::size_t at = kHeader + 28 * e;
            std::copy(entry.key.begin(), entry.key.end(), f.begin() + std::ptrdiff_t(at));
            put(at + 16, entry.firstBlock);
            put(at + 20, entry.stamp);
            put(at + 24, entry.stored);
            if (!entry.firstBlock)
                continue;
            const std::size_t run = std::size_t(BlockAt(entry.firstBlock));
            put(run, std::uint32_t(entry.ids.size()));
            for (std::size_t i = 0; i < entry.ids.size(); ++i)
                put(run + 4 + 4 * i, entry.ids[i], true);
            const std::size_t end = run + std::size_t(RunBlocks(entry.ids.size())) * kBlock;
            if (f.size() < end)
                f.resize(end, '\0');
            for (std::uint32_t b = 0; b < RunBlocks(entry.ids.size()); ++b)
                used[entry.firstBlock - 1 + b] = true;
        }
        const std::size_t bitmap = std::size_t(BlockAt(kBitmapBlock));
        for (std::size_t byte = 0; byte < 64; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (used[byte * 8 + std::size_t(bit)])
                    bits |= std::uint8_t(0x80 >> bit);
            f[bitmap + byte] = char(bits);
        }
        return f;
    }
};

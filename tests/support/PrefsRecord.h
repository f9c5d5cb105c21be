// A preferences record of the current version for the program to start
// with: zeros but for the bytes a test sets, written where the program
// reads its preferences.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

struct PrefsRecord {
    std::string bytes = std::string(784, '\0');

    PrefsRecord() { bytes[0] = 7; } // the version, low byte first

    // A window's bounds (left, top, right, bottom) at a byte offset, in the
    // machine's order.
    void Rect(std::size_t at, std::array<std::int32_t, 4> bounds)
    {
        for (std::int32_t v : bounds)
            for (int byte = 0; byte < 4; byte++, at++)
                bytes[at] = char(std::uint32_t(v) >> (8 * byte));
    }

    // Into the Data folder of the copied program.
    void Write(const std::filesystem::path& prog) const
    {
        std::ofstream(prog / "Data" / "Mirolan Prefs", std::ios::binary | std::ios::trunc) << bytes;
    }
};

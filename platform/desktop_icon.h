// The program's icon as the desktop finds it: a PNG in the user's icon theme
// folder, named as the desktop entry's Icon= line names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

// The name the desktop entry gives ("Icon=mirolan").
constexpr const char* kIconName = "mirolan";

// $XDG_DATA_HOME/icons/hicolor/<side>x<side>/apps/mirolan.png
std::string IconPath(int side);
// A PNG of 0xAARRGGBB pixels, rows top first: 8-bit RGBA, not compressed
// (stored deflate blocks), so it needs no library. Empty for a bad size.
std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& argb);
// Writes the icon of one side when the file does not already hold it.
bool InstallIcon(int side, const std::vector<std::uint32_t>& argb);

} // namespace platform::desktop

// Readable sources of the data file's items, compiled to their byte formats.
// Texts are UTF-8 in the sources and Mac Roman in the items; a character that
// has no Mac Roman byte is an error, not a silent '?'.
#pragma once

#include "tools/wave/WaveFile.h"

#include <cstdint>
#include <string>
#include <vector>

// 'EMSG': lines "CODE TEXT"; '#' lines are comments; "\r" in a text is a CR
// line end, "\\" a backslash.
//   0 "IVA1"  4 8 zero bytes  12 u32 n  16 (n + 1) x {u32 code, u32 offset}
//   then the texts; entry n holds the end offset.
std::vector<std::uint8_t> CompileErrorTexts(const std::string& source);

// 'MSGB': lines "key: value" with keys icon, picture, sound (numbers) and
// title, message, button1, button2, button3 (texts); several message lines are
// joined with CR.
//   0 s16 icon  2 s16 picture  4 s16 sound  6 3 x s16 0
//   12 five length-prefixed strings: title, message, button 1, 2, 3
std::vector<std::uint8_t> CompileAlert(const std::string& source);

// 'SOUN' from PCM:
//   0 "WFSN"  4 u16 1  6 u8 channels  7 u8 bytes per sample  8 u32 rate
//   12 u32 frames  16 8 zero bytes  24 u32 compression 0  28 u32 data size
//   32 samples (8-bit unsigned, 16-bit signed little-endian)
std::vector<std::uint8_t> CompileSound(const SWave& wave);

// UTF-8 to Mac Roman with the escapes above; throws on unmapped characters.
std::string MacRomanText(const std::string& utf8);

// 'CURS': a monochrome cursor drawn as text: a line "hot X Y", then one line
// per row, 'X' black, 'o' white, '.' transparent; '#' lines are comments.
//   u16 width, height, hot x, hot y (big-endian), then the image and then the
//   mask, each height rows of (width + 7) / 8 bytes, the leftmost pixel in
//   the high bit.
std::vector<std::uint8_t> CompileCursor(const std::string& source);

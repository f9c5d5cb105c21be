// Sample movies made with the ffmpeg tool in a test's folder, and the tool's
// own decode of them to compare the player with. 176 x 144, 10 frames a
// second, 3 s, unless named otherwise.
#pragma once

#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace movieclips {

inline bool Run(const std::string& args)
{
    std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " </dev/null";
    return std::system(command.c_str()) == 0;
}

inline const char* kPicture = "-f lavfi -i testsrc2=size=176x144:rate=10:duration=3";
inline const char* kSound = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=3";

// name -> the tool's arguments after the inputs.
struct Clip {
    const char* name;
    std::string inputs;
    const char* output;
};

inline std::vector<Clip> AllClips()
{
    return {
        {"mpeg4.mov", std::string(kPicture) + " " + kSound, "-c:v mpeg4 -q:v 3 -g 10 -c:a pcm_s16le -shortest"},
        {"faststart.mov", std::string(kPicture) + " " + kSound,
         "-c:v mpeg4 -q:v 3 -g 10 -c:a pcm_s16le -movflags +faststart -shortest"},
        {"system.mpg", std::string(kPicture) + " " + kSound,
         "-c:v mpeg1video -strict unofficial -q:v 3 -g 10 -c:a mp2 -b:a 128k -ar 44100 -f mpeg -shortest"},
        {"sound.mp3", kSound, "-c:a libmp3lame -b:a 64k"},
        {"odd.mov", "-f lavfi -i testsrc=size=175x131:rate=10:duration=3",
         "-c:v qtrle -vf setsar=4/3"},
        // The brightness names the frame: luma 16 + 7 * frame number.
        {"bright.mov",
         "-f lavfi -i color=c=black:size=176x144:rate=10:duration=3,format=yuv420p,"
         "geq=lum='16+7*N':cb=128:cr=128",
         "-c:v mpeg4 -q:v 2 -g 5"},
    };
}

// Makes every clip in folder; false when the tool failed.
inline bool MakeAll(const TempFolder& folder)
{
    for (const Clip& c : AllClips())
        if (!Run(c.inputs + " " + c.output + " '" + folder.At(c.name) + "'"))
            return false;
    return true;
}

// The tool's decode of a clip's picture to 0x00RRGGBB rows, at its coded size.
inline std::vector<std::uint8_t> ToolPicture(const TempFolder& folder, const std::string& name)
{
    std::string out = folder.At(name + ".bgr0");
    if (!Run("-i '" + folder.At(name) + "' -f rawvideo -pix_fmt bgr0 -sws_flags bicubic '" + out + "'"))
        return {};
    return folder.Read(name + ".bgr0");
}

// The same for the first frame alone, scaled to width x height as the
// player scales a movie to its box.
inline std::vector<std::uint8_t> ToolFirstFrame(const TempFolder& folder, const std::string& name, int width,
                                                int height)
{
    std::string out = folder.At(name + ".first.bgr0");
    if (!Run("-i '" + folder.At(name) + "' -frames:v 1 -vf scale=" + std::to_string(width) + ":" +
             std::to_string(height) + " -f rawvideo -pix_fmt bgr0 -sws_flags bicubic '" + out + "'"))
        return {};
    return folder.Read(name + ".first.bgr0");
}

// The tool's decode of a clip's sound to signed 16-bit little-endian.
inline std::vector<std::uint8_t> ToolSound(const TempFolder& folder, const std::string& name)
{
    std::string out = folder.At(name + ".s16");
    if (!Run("-i '" + folder.At(name) + "' -vn -f s16le -c:a pcm_s16le '" + out + "'"))
        return {};
    return folder.Read(name + ".s16");
}

// The frame number the brightness clip's picture names (its red channel).
inline int BrightnessIndex(std::uint32_t pixel)
{
    double red = double((pixel >> 16) & 0xFF);
    return int(red / (7.0 * 255.0 / 219.0) + 0.5);
}

} // namespace movieclips

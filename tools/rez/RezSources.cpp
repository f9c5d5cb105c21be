/*
 * Turns readable sources and PCM waves into the bytes of single resource items, with multi-byte
 * header numbers stored big-endian. CompileErrorTexts and CompileAlert read their source through
 * ForEachLine and pass texts through MacRomanText before measuring them, because the stored
 * offsets and lengths count Mac Roman bytes rather than UTF-8 bytes. CompileCursor splits its own
 * lines, and CompileSound puts a header before samples it copies unchanged. The functions share no
 * state, and a source they reject ends in an exception, not a partial item.
 */
#include "tools/rez/RezSources.h"

#include "framework/base/UMacRoman.h"

#include <cstdio>
#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Calls f for each line that is neither blank nor a comment. f gets the line untrimmed, without
// its CR, and does its own trimming. Skipped lines still count, so the number put before an error
// matches the one in a text editor.
template <typename F>
void ForEachLine(const std::string& source, F f)
{
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        try {
            f(line);
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
        }
    }
}

} // namespace

// Works in two passes: escapes are resolved first, then the result is decoded and mapped character
// by character. Escapes have to go first because the second pass would treat a backslash as an
// ordinary character.
std::string MacRomanText(const std::string& utf8)
{
    std::string unescaped;
    for (size_t i = 0; i < utf8.size(); i++) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (utf8[i] == '\\' && i + 1 < utf8.size()) {
            char c = utf8[++i];
            if (c == 'r') unescaped += '\r';
            else if (c == '\\') unescaped += '\\';
            else throw std::runtime_error(std::string("unknown escape \\") + c);
        } else {
            unescaped += utf8[i];
        }
    }
    std::string out;
    size_t i = 0;
    while (i < unescaped.size()) {
        // The loop has no step of its own; it relies on DecodeUTF8 to move i past the character.
        char32_t c = UMacRoman::DecodeUTF8(unescaped, i);
        Uint8 b;
        if (!UMacRoman::FromUnicode(c, b))
            throw std::runtime_error("character U+" + std::to_string(std::uint32_t(c)) + " has no Mac Roman byte");
        out += char(b);
    }
    return out;
}

std::vector<std::uint8_t> CompileErrorTexts(const std::string& source)
{
    // Ordered by code, so the table comes out ascending however the source lines are arranged.
    std::map<std::uint32_t, std::string> texts;
    ForEachLine(source, [&](const std::string& line) {
        std::string t = Trim(line);
        // The line is already trimmed, so when a separator is found some text must follow it.
        size_t space = t.find_first_of(" \t");
        if (space == std::string::npos)
            throw std::runtime_error("expected CODE TEXT");
        std::uint32_t code = std::uint32_t(std::stoul(t.substr(0, space)));
        if (code == 0)
            throw std::runtime_error("code 0 is never looked up");
        if (!texts.emplace(code, MacRomanText(Trim(t.substr(space)))).second)
            throw std::runtime_error("code " + std::to_string(code) + " given twice");
    });
    if (texts.empty())
        throw std::runtime_error("no texts");

    std::vector<std::uint8_t> out = {'I', 'V', 'A', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    Put32(out, std::uint32_t(texts.size()));
    // Offsets count from the start of the text area, not of the item. Texts "ab" and "cde" get 0
    // and 2, and the closing entry gets 5.
    std::uint32_t offset = 0;
    for (const auto& [code, text] : texts) {
        Put32(out, code);
        Put32(out, offset);
        offset += std::uint32_t(text.size());
    }
    // The closing entry lets the last text's length be found like the others, as the next offset
    // minus its own. It is not included in the count written above.
    Put32(out, 0xFFFFFFFFu);
    Put32(out, offset);
    for (const auto& [code, text] : texts)
        out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<std::uint8_t> CompileAlert(const std::string& source)
{
    std::int16_t numbers[3] = {0, 0, 0};
    std::string strings[5];
    // Kept apart from strings[1] because an empty message line counts as a message too: "message:"
    // followed by "message: Hi" gives a CR and then "Hi".
    bool haveMessage = false;
    const char* numberKeys[] = {"icon", "picture", "sound"};
    const char* stringKeys[] = {"title", "message", "button1", "button2", "button3"};
    ForEachLine(source, [&](const std::string& line) {
        // Splitting at the first colon lets the value itself contain colons.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            throw std::runtime_error("expected key: value");
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        for (int i = 0; i < 3; i++) {
            if (key == numberKeys[i]) {
                long v = std::stol(value);
                if (v < -32768 || v > 32767)
                    throw std::runtime_error(key + " out of range");
                numbers[i] = std::int16_t(v);
                return;
            }
        }
        for (int i = 0; i < 5; i++) {
            if (key == stringKeys[i]) {
                std::string text = MacRomanText(value);
                // Message lines accumulate; for the other texts, and for the numbers, a repeated
                // key replaces the earlier value.
                if (i == 1 && haveMessage)
                    strings[1] += '\r' + text;
                else
                    strings[i] = text;
                if (i == 1)
                    haveMessage = true;
                // The length is stored in one byte. Testing after the join makes the limit apply
                // to the whole message, CRs included, not to each line.
                if (strings[i].size() > 255)
                    throw std::runtime_error(key + " longer than 255 bytes");
                return;
            }
        }
        throw std::runtime_error("unknown key " + key);
    });
    if (!haveMessage)
        throw std::runtime_error("an alert needs a message");

    std::vector<std::uint8_t> out;
    // The cast keeps the bit pattern, so -1 is stored as FF FF. Keys that were not given stay 0.
    for (std::int16_t n : numbers)
        Put16(out, std::uint16_t(n));
    for (int i = 0; i < 3; i++)
        Put16(out, 0);
    // Written in the order of stringKeys, which readers depend on since no names are stored. A
    // text that was not given becomes a single zero length byte.
    for (const std::string& s : strings) {
        out.push_back(std::uint8_t(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

std::vector<std::uint8_t> CompileSound(const SWave& wave)
{
    std::vector<std::uint8_t> out = {'W', 'F', 'S', 'N'};
    Put16(out, 1);
    out.push_back(std::uint8_t(wave.channels));
    out.push_back(std::uint8_t(wave.bytesPerSample));
    Put32(out, wave.sampleRate);
    Put32(out, wave.FrameCount());
    for (int i = 0; i < 8; i++)
        out.push_back(0);
    Put32(out, 0);
    // The size counts bytes, while the frame count above counts sample groups across the channels.
    Put32(out, std::uint32_t(wave.samples.size()));
    out.insert(out.end(), wave.samples.begin(), wave.samples.end());
    return out;
}

std::vector<std::uint8_t> CompileCursor(const std::string& source)
{
    std::vector<std::string> rows;
    // -1 marks a missing hot spot; the range check after the loop then rejects it.
    int hotX = -1, hotY = -1;
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        // A last line without a newline ends at the end of the source, and the step below then
        // moves past it and ends the loop.
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Rows are not trimmed, so a comment must have its '#' in the first column, and a stray
        // space is reported as a bad pixel.
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("hot ", 0) == 0) {
            if (std::sscanf(line.c_str() + 4, "%d %d", &hotX, &hotY) != 2)
                throw std::runtime_error("cursor: bad hot spot line");
            continue;
        }
        if (line.find_first_not_of("Xo.") != std::string::npos)
            throw std::runtime_error("cursor: rows hold only 'X', 'o' and '.'");
        rows.push_back(line);
    }
    // Only the first row's width is limited here; the loop below holds the other rows to the same
    // width.
    if (rows.empty() || rows.size() > 64 || rows[0].size() > 64)
        throw std::runtime_error("cursor: 1 to 64 rows of 1 to 64 pixels");
    const std::size_t width = rows[0].size(), height = rows.size();
    for (const std::string& r : rows)
        if (r.size() != width)
            throw std::runtime_error("cursor: rows of different widths");
    if (hotX < 0 || hotY < 0 || std::size_t(hotX) >= width || std::size_t(hotY) >= height)
        throw std::runtime_error("cursor: the hot spot lies outside");
    // Rounds up to whole bytes: 11 pixels take 2 bytes, and so do 16.
    const std::size_t rowBytes = (width + 7) / 8;
    std::vector<std::uint8_t> out;
    for (std::size_t v : {width, height, std::size_t(hotX), std::size_t(hotY)}) {
        out.push_back(std::uint8_t(v >> 8));
        out.push_back(std::uint8_t(v));
    }
    std::vector<std::uint8_t> image(rowBytes * height), mask(rowBytes * height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            // Pixel x = 10 lands in byte 1 of its row with bit 0x80 >> 2 = 0x20. Padding bits at
            // the end of a row stay 0.
            const std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
            // 'X' sets both the image and the mask bit, 'o' the mask alone and '.' neither.
            if (rows[y][x] == 'X')
                image[y * rowBytes + x / 8] |= bit;
            if (rows[y][x] != '.')
                mask[y * rowBytes + x / 8] |= bit;
        }
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

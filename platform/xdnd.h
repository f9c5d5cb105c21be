// Drag and drop between programs (XDND, version 5): the pieces both display
// backends share. The target's side of one drag as the source's messages
// arrive, the packed point, and the text/uri-list format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display::xdnd {

constexpr long kVersion = 5;
// The oldest source we follow (earlier ones lack the version word).
constexpr long kOldestVersion = 3;
// Local paths longer than this (bytes, NUL excluded) are not taken.
constexpr std::size_t kMaxPath = 2047;
// More types than this in one drag are not looked at.
constexpr std::size_t kMaxTypes = 64;

// The local paths of a text/uri-list: lines end in CR LF (a lone LF is
// taken too), '#' lines are comments, only file: URIs whose host is empty or
// "localhost" count, and each is percent-decoded. A path that is not
// absolute, holds a NUL or is longer than maxPath is left out.
std::vector<std::string> ParseUriList(std::string_view list, std::size_t maxPath = kMaxPath);
// A file: URI for a local path; every byte outside the unreserved set and
// '/' is percent-encoded.
std::string FileUri(std::string_view path);
// A text/uri-list of the paths, each line ended by CR LF.
std::string UriList(const std::vector<std::string>& paths);

// XdndPosition packs the root point as x in the high half of a word, y in the low.
inline void UnpackPoint(long word, std::int32_t& x, std::int32_t& y)
{
    const auto v = static_cast<std::uint32_t>(word);
    x = static_cast<std::int16_t>(v >> 16);
    y = static_cast<std::int16_t>(v & 0xFFFF);
}
inline long PackPoint(std::int32_t x, std::int32_t y)
{
    return long((std::uint32_t(std::uint16_t(x)) << 16) | std::uint16_t(y));
}

// One message of a source to a target window: the five data words of the
// client message (word 0 is always the source window).
struct Message {
    enum class Type { Enter, Position, Leave, Drop };
    Type type = Type::Enter;
    long data[5] = {};
};

// What a target does with a message.
struct Step {
    enum class Event { Nothing, Enter, Move, Leave, Drop };
    Event event = Event::Nothing;
    std::int32_t x = 0, y = 0; // root coordinates of Enter, Move and Drop
    bool status = false;       // answer XdndStatus to the source
    bool finish = false;       // answer XdndFinished (refused) without an event
    unsigned long time = 0;    // the source's time of a Drop or Position
};

// The target's side of the drag now over one window. Enter names the
// source; positions, the leave and the drop of another source are ignored.
// The framework hears of the drag at its first position, which carries the
// point that XdndEnter lacks.
class Target {
public:
    // types: the atoms Enter offered (the words, or the source's type list
    // when bit 0 of word 1 is set: the backend reads it and passes it here).
    Step Receive(const Message& m, const std::vector<unsigned long>& typeList);

    bool Active() const { return mSource != 0; }
    unsigned long Source() const { return mSource; }
    long Version() const { return mVersion; }
    const std::vector<unsigned long>& Types() const { return mTypes; }
    // Whether the list of types came in the source's property (bit 0).
    static bool HasTypeList(const Message& m) { return m.type == Message::Type::Enter && (m.data[1] & 1); }
    void Reset();

private:
    unsigned long mSource = 0;
    long mVersion = 0;
    bool mEntered = false;
    std::vector<unsigned long> mTypes;
};

} // namespace platform::display::xdnd

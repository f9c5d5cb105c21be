/*
 * Turns file paths into URI lists and back, and follows one incoming drag as a small state
 * machine. ParseUriList splits the text into lines and lets PathOf accept or refuse each one;
 * UriList builds the same format through FileUri. Target becomes active at an Enter message and
 * entered at the first Position, and Receive returns a Step that tells the caller what to report
 * and answer.
 */
#include "platform/xdnd.h"

#include <algorithm>
#include <cctype>

namespace platform::display::xdnd {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only s is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// The local path of one URI, or empty.
std::string PathOf(std::string_view uri, std::size_t maxPath)
{
    if (!StartsWithNoCase(uri, "file:"))
        return {};
    std::string_view rest = uri.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return {};
        const std::string_view host = rest.substr(0, slash);
        // The length test turns the prefix match into a full match, so localhost.example is
        // refused.
        if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost")))
            return {};
        rest.remove_prefix(slash);
    }
    // A query or fragment is no part of a file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/')
        return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            // An escape needs two digits after the sign: in /%4 the sign is at index 1, and 1 + 2
            // reaches the size 3, so the whole URI is refused.
            if (i + 2 >= rest.size())
                return {};
            const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi < 0 || lo < 0)
                return {};
            // %41 gives 4 * 16 + 1 = 65, the letter A. Decoding comes after the cut at a query or
            // fragment, so an encoded question mark (%3F) stays in the name.
            c = char(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0')
            return {};
        path.push_back(c);
        if (path.size() > maxPath)
            return {};
    }
    return path;
}

} // namespace

std::vector<std::string> ParseUriList(std::string_view list, std::size_t maxPath)
{
    std::vector<std::string> paths;
    while (!list.empty()) {
        std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a line feed uses up the rest, which ends the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Leading and trailing blanks are no part of a URI.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::string path = PathOf(line, maxPath);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

std::string FileUri(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127; byte 0xC3 becomes %C3.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(char(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

std::string UriList(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& p : paths)
        list += FileUri(p) + "\r\n";
    return list;
}

void Target::Reset()
{
    mSource = 0;
    mVersion = 0;
    mEntered = false;
    mTypes.clear();
}

Step Target::Receive(const Message& m, const std::vector<unsigned long>& typeList)
{
    Step step;
    const auto source = static_cast<unsigned long>(m.data[0]);
    switch (m.type) {
    case Message::Type::Enter: {
        // The version sits in the top byte of word 1: 0x05000001 gives 5, while its lowest bit
        // announces a type list.
        const long version = (static_cast<unsigned long>(m.data[1]) >> 24) & 0xFF;
        // A refused Enter leaves a drag already being followed as it was.
        if (source == 0 || version < kOldestVersion)
            return step;
        // A new enter replaces a drag whose leave never came.
        if (mEntered && source != mSource)
            step.event = Step::Event::Leave;
        // Must come after the test above, which reads the fields this clears.
        Reset();
        mSource = source;
        mVersion = std::min(version, kVersion);
        if (m.data[1] & 1) {
            mTypes.assign(typeList.begin(), typeList.begin() + long(std::min(typeList.size(), kMaxTypes)));
        } else {
            for (int i = 2; i < 5; ++i)
                if (m.data[i] != 0)
                    mTypes.push_back(static_cast<unsigned long>(m.data[i]));
        }
        return step;
    }
    case Message::Type::Position:
        if (!Active() || source != mSource)
            return step;
        UnpackPoint(m.data[2], step.x, step.y);
        step.event = mEntered ? Step::Event::Move : Step::Event::Enter;
        step.time = static_cast<unsigned long>(m.data[3]);
        step.status = true;
        mEntered = true;
        return step;
    case Message::Type::Leave:
        if (!Active() || source != mSource)
            return step;
        // Without a position the framework never heard of the drag, so there is no leave to
        // report.
        if (mEntered)
            step.event = Step::Event::Leave;
        Reset();
        return step;
    case Message::Type::Drop:
        if (!Active() || source != mSource)
            return step;
        step.time = static_cast<unsigned long>(m.data[2]);
        // A drop with no position before it has no point to report, so it is refused and the drag
        // forgotten.
        if (mEntered) {
            step.event = Step::Event::Drop;
            // The source and types are kept, so Active stays true until a Reset; a late Leave then
            // clears them without an event.
            mEntered = false; // the source's data stays readable until finish
        } else {
            step.finish = true;
            Reset();
        }
        return step;
    }
    return step;
}

} // namespace platform::display::xdnd

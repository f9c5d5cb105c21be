/*
 * Looks up and sets the default program of a MIME type by reading mimeapps.list line by line and
 * rewriting it whole. Nothing is cached: a query resolves the path, reads the lines, finds the
 * group and searches it for the key. A change takes the same steps, edits the lines in memory and
 * renames a finished temporary file over the old one.
 */
#include "platform/desktop_scheme.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::desktop {
namespace {

constexpr std::size_t kMaxFileSize = 1 << 20;
const char kGroup[] = "[Default Applications]";

// False when the file cannot be opened or passes the limit; out may then hold the lines read so
// far. The 1 added per line stands for the newline getline drops.
bool ReadLines(const std::string& path, std::vector<std::string>& out)
{
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    std::size_t total = 0;
    while (std::getline(in, line)) {
        total += line.size() + 1;
        if (total > kMaxFileSize)
            return false;
        out.push_back(line);
    }
    return true;
}

void MakeParents(const std::string& path)
{
    // Starts at 1 to pass over the root slash. Results are ignored, as mkdir also fails for
    // existing folders; a folder still missing shows when the temporary file cannot be written.
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0700);
}

// Lines of the group, as [first, end) indexes; first is the header line.
bool FindGroup(const std::vector<std::string>& lines, std::size_t& outFirst, std::size_t& outEnd)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != kGroup)
            continue;
        std::size_t end = i + 1;
        // Blank lines and comments stay in the group; a line starting with '[' or the end of the
        // file closes it.
        while (end < lines.size() && (lines[end].empty() || lines[end][0] != '['))
            ++end;
        outFirst = i;
        outEnd = end;
        return true;
    }
    return false;
}

} // namespace

std::string MimeAppsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/mimeapps.list";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "") + "/.config/mimeapps.list";
}

std::string DefaultApplication(const std::string& mimeType)
{
    std::vector<std::string> lines;
    std::size_t first, end;
    if (!ReadLines(MimeAppsPath(), lines) || !FindGroup(lines, first, end))
        return std::string();
    // The '=' keeps "text/x" from matching a line for "text/xml".
    std::string key = mimeType + "=";
    for (std::size_t i = first + 1; i < end; ++i)
        if (lines[i].compare(0, key.size(), key) == 0) {
            std::string value = lines[i].substr(key.size());
            // The first of the list is the one xdg-open takes.
            return value.substr(0, value.find(';'));
        }
    return std::string();
}

bool IsDefaultApplication(const std::string& mimeType, const std::string& desktopId)
{
    // An empty id would otherwise equal the empty answer that means no default.
    return !desktopId.empty() && DefaultApplication(mimeType) == desktopId;
}

bool SetDefaultApplicationIfNone(const std::string& mimeType, const std::string& desktopId)
{
    const std::string current = DefaultApplication(mimeType);
    if (!current.empty())
        return true;
    return SetDefaultApplication(mimeType, desktopId);
}

bool SetDefaultApplication(const std::string& mimeType, const std::string& desktopId)
{
    // These characters would end the key early, split the program list or start a line or group of
    // their own.
    if (mimeType.find_first_of("=\n[") != std::string::npos || desktopId.find_first_of("=;\n") != std::string::npos)
        return false;
    std::string path = MimeAppsPath();
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        // the file is rewritten whole: one that is there but could not be read
        // whole (too large, unreadable) is left as it is
        struct stat info;
        if (::stat(path.c_str(), &info) == 0 || errno != ENOENT)
            return false;
        lines.clear();
    }
    std::string entry = mimeType + "=" + desktopId + ";";
    std::string key = mimeType + "=";
    std::size_t first, end;
    if (!FindGroup(lines, first, end)) {
        if (!lines.empty() && !lines.back().empty())
            lines.push_back("");
        lines.push_back(kGroup);
        lines.push_back(entry);
    } else {
        bool replaced = false;
        for (std::size_t i = first + 1; i < end && !replaced; ++i)
            if (lines[i].compare(0, key.size(), key) == 0) {
                lines[i] = entry;
                replaced = true;
            }
        if (!replaced)
            lines.insert(lines.begin() + long(first) + 1, entry);
    }
    MakeParents(path);
    // Kept in the target's folder, since rename replaces a file in one step within a single file
    // system.
    std::string temp = path + ".mirolan-new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        // Flushed before the check, so that a write failing late, as on a full disk, is noticed
        // before the rename.
        out.flush();
        if (!out) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace platform::desktop

/*
 * Turns a file name extension into a MIME type through a hash table parsed from a text file at the
 * first lookup. Lookups and changes of the path share one table under one mutex. A new path only
 * marks the table as not loaded, and the next lookup reads it anew. Extensions are lowercased both
 * when stored and when looked up.
 */
#include "platform/mime_types.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace platform::mime {
namespace {

constexpr long kMaxTableSize = 4 * 1024 * 1024;

struct STable {
    std::mutex lock;
    std::string path = "/etc/mime.types";
    bool loaded = false;
    std::unordered_map<std::string, std::string> types;
};

STable& Table()
{
    static STable table;
    return table;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One line: "type ext ext ...", '#' starts a comment. The first mention of
// an extension wins, as in the host's own readers.
void ReadLine(const std::string& line, STable& table)
{
    size_t i = 0, n = line.size();
    auto word = [&](std::string& out) {
        while (i < n && IsSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < n && !IsSpace(line[i]))
            ++i;
        out.assign(line, start, i - start);
        return !out.empty() && out[0] != '#';
    };
    std::string type, extension;
    // Blank lines, comment lines and lines whose first word has no '/' add nothing.
    if (!word(type) || type.find('/') == std::string::npos)
        return;
    while (word(extension)) {
        for (char& c : extension)
            c = Lower(c);
        table.types.emplace(extension, type);
    }
}

void Load(STable& table)
{
    // Set before the file is tried, so a missing file leaves an empty table and is not opened
    // again at every lookup.
    table.loaded = true;
    table.types.clear();
    FILE* file = std::fopen(table.path.c_str(), "rb");
    if (!file)
        return;
    std::string line;
    long total = 0;
    int c;
    while ((c = std::fgetc(file)) != EOF && ++total <= kMaxTableSize) {
        if (c == '\n') {
            ReadLine(line, table);
            line.clear();
        } else if (line.size() < 4096) {
            // What a line holds past 4096 characters is dropped, so an endless line cannot grow
            // the buffer.
            line.push_back(char(c));
        }
    }
    // The last line may lack its newline; an empty one adds nothing.
    ReadLine(line, table);
    std::fclose(file);
}

} // namespace

bool LookupExtension(const char* extension, std::string& outType)
{
    if (!extension || !*extension)
        return false;
    std::string key(extension);
    for (char& c : key)
        c = Lower(c);
    STable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!table.loaded)
        Load(table);
    auto it = table.types.find(key);
    if (it == table.types.end())
        return false;
    outType = it->second;
    return true;
}

void SetTableFile(const std::string& path)
{
    STable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.path = path.empty() ? "/etc/mime.types" : path;
    table.loaded = false;
}

} // namespace platform::mime

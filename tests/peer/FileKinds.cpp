/*
 * Maps a file name to its type, creator and kind text by trying a small table of extensions in
 * order, with the text kind as the fallback.
 */
#include "tests/peer/FileKinds.h"

#include <cctype>
#include <iterator>

namespace peer {

namespace {

struct Row {
    std::string_view extension;
    FileKind kind;
};

const Row kRows[] = {
    {".txt", {"TEXT", "ttxt", "Text File"}},   {".jpg", {"JPEG", "GKON", "JPEG Image"}},
    {".jpeg", {"JPEG", "GKON", "JPEG Image"}}, {".gif", {"GIFf", "GKON", "GIF Image"}},
    {".mov", {"MooV", "TVOD", "Movie"}},       {".mp4", {"MooV", "TVOD", "Movie"}},
};

// Takes the first row, so .txt must stay at the top of the table.
const FileKind kText = kRows[0].kind;

bool EndsWithNoCase(std::string_view name, std::string_view end)
{
    if (name.size() < end.size())
        return false;
    // Only the name is lowered, so table extensions must be lower case. "A.JPG" compares its last
    // four bytes with ".jpg".
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

} // namespace

FileKind FileKindOf(std::string_view name)
{
    for (const Row& row : kRows)
        if (EndsWithNoCase(name, row.extension))
            return row.kind;
    return kText;
}

} // namespace peer

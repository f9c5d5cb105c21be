/*
 * Turns the text of the search field into a list of words and tests rows against it. Prepare trims
 * and lowers the text once and records each word as an offset and a length into that lowered copy;
 * Matches then looks the words up in a row's two texts without allocating. Rows are compared byte
 * for byte, so their texts must be lowered before they get here.
 */
#include "client/windows/servers/MyServerSearch.h"

#include <cstring>

namespace MyServerSearch {

namespace {

// Words part at spaces only: a tab is a character of its word.
bool IsBlank(Uint8 c)
{
    return c == ' ';
}

// An empty word is found nowhere. The length check has to come before last is worked out: last is
// unsigned, and a word longer than the text would wrap it to a huge count.
bool Contains(CPstr text, const Uint8* word, Uint32 length)
{
    if (!text || length == 0 || length > text[0])
        return false;
    const Uint8* t = text + 1;
    const Uint32 last = text[0] - length;
    for (Uint32 i = 0; i <= last; i++)
        if (t[i] == word[0] && std::memcmp(t + i, word, length) == 0)
            return true;
    return false;
}

} // namespace

void Prepare(CPstr text, SWords& out)
{
    out = SWords();
    Uint32 begin = 1, end = text ? Uint32(text[0]) + 1 : 1;
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return;
    const Uint32 n = end - begin;
    out.lowered[0] = Uint8(n);
    for (Uint32 i = 0; i < n; i++) {
        Uint8 c = text[begin + i];
        out.lowered[1 + i] = c >= 'A' && c <= 'Z' ? Uint8(c + ('a' - 'A')) : c;
    }
    out.all = false;
    Uint32 p = 1;
    const Uint32 stop = n + 1;
    while (p < stop && out.count < kMaxWords) {
        SWord& w = out.words[out.count++];
        // "-foo bar" gives an excluded word at 2 and a wanted one at 6, both of length 3. A '-'
        // alone leaves length 0, which Contains does not find, so it excludes nothing.
        if (out.lowered[p] == '-') {
            w.excluded = true;
            ++p;
        }
        w.start = Uint8(p);
        while (p < stop && !IsBlank(out.lowered[p]))
            ++p;
        w.length = Uint8(p - w.start);
        while (p < stop && IsBlank(out.lowered[p]))
            ++p;
    }
}

bool Matches(const SWords& words, CPstr lowerName, CPstr lowerDescription)
{
    if (words.all)
        return true;
    for (Uint32 i = 0; i < words.count; i++) {
        const SWord& w = words.words[i];
        const Uint8* bytes = words.lowered + w.start;
        const bool found = Contains(lowerName, bytes, w.length) || Contains(lowerDescription, bytes, w.length);
        // Fails both for an excluded word that occurs and for a wanted word that is missing.
        if (found == w.excluded)
            return false;
    }
    return true;
}

} // namespace MyServerSearch

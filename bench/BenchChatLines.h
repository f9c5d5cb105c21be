// Chat lines as a busy public chat carries them, and the fields they come
// in, for the benchmarks that feed the chat window.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <random>
#include <string>
#include <vector>

namespace bench {

// A line of 40 to 120 bytes from one user: words of 1 to 9 letters.
inline std::string ChatLine(std::mt19937& rng)
{
    const Uint32 length = 40 + rng() % 81;
    std::string s = "\r guest:  ";
    while (s.size() < length) {
        const Uint32 word = 1 + rng() % 9;
        for (Uint32 i = 0; i < word && s.size() < length; i++)
            s += char('a' + rng() % 26);
        if (s.size() < length)
            s += ' ';
    }
    return s;
}

// count such lines from the seed.
inline std::vector<std::string> ChatLines(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++)
        lines.push_back(ChatLine(rng));
    return lines;
}

// Each line as the fields of the chat text the server sends; the caller
// disposes of them.
inline std::vector<UFieldData*> ChatTextFields(const std::vector<std::string>& lines)
{
    std::vector<UFieldData*> fields;
    for (const std::string& l : lines) {
        UFieldData* f = UFieldData::New();
        UFieldData::AddField(f, kFieldData, l.data(), Uint32(l.size()));
        fields.push_back(f);
    }
    return fields;
}

} // namespace bench

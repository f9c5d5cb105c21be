// Chat lines as a busy public chat carries them, for the benchmarks that
// feed the chat window.
#pragma once

#include "framework/base/UTypes.h"

#include <random>
#include <string>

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

} // namespace bench

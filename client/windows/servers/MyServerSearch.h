// The servers window's search words: spaces around the text are skipped,
// then up to 25 words split at spaces; a word starting with '-' must not
// occur, any other must occur in the row's lowered name or description.
#pragma once

#include "framework/base/UTypes.h"

namespace MyServerSearch {

struct SWord {
    Uint8 start = 0; // in lowered
    Uint8 length = 0;
    bool excluded = false;
};

struct SWords {
    Uint8 lowered[256] = {};
    SWord words[25];
    Uint8 count = 0;
    bool all = true; // nothing to test: every row passes
};

constexpr Uint32 kMaxWords = 25;

// text is length-prefixed (null is empty).
void Prepare(CPstr text, SWords& out);
bool Matches(const SWords& words, CPstr lowerName, CPstr lowerDescription);

} // namespace MyServerSearch

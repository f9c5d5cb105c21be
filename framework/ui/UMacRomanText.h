// Mac Roman text turned into Unicode for the font layer, with the complete
// standard Mac Roman mapping.
#pragma once

#include "framework/base/UTypes.h"

#include <string>

namespace UMacRomanText {
    char32_t ToUnicode(Uint8 c);
    std::string ToUtf8(const Uint8* text, Uint32 length);
}

// A length-prefixed string's bytes, its length byte first, to compare with
// what a file or a buffer holds.
#pragma once

#include "framework/base/UTypes.h"

#include <string>

inline std::string PStringBytes(CPstr p)
{
    return std::string(reinterpret_cast<const char*>(p), p[0] + 1u);
}

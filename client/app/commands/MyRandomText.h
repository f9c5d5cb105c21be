// Fresh account passwords: characters drawn from the system's random
// source, each without bias from the 62 letters and digits.
#pragma once

#include "framework/base/UTypes.h"

namespace MyRandomText {

inline constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// length characters into buffer (no length byte). Fails with 1/1 when the
// random source cannot be read: a password is never made up otherwise.
void Make(Uint8* buffer, Uint32 length);

} // namespace MyRandomText

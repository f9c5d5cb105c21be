// Compiled alone by the tests of this folder: a literal of 255 bytes makes a
// length-prefixed string; one byte more is refused at compile time.
#include "framework/base/UPString.h"

#if LONGER
#define ONE_MORE "!"
#else
#define ONE_MORE ""
#endif

constexpr CPstr kLongest =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXY"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXY"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXY"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXY"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXY"
    ONE_MORE ""_pstr;
static_assert(kLongest[0] == 255 && kLongest[255] == 'Y');

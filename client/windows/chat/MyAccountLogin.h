// The account login in a user's client information text (the reply to
// 303): the rest of the one line that begins "Account:    ", when the next
// line begins "Address:    ". Lines end at CR. The text holds names the
// users chose, so a second line beginning "Account:    " (a name holding a
// CR and the marker) makes the login unknown rather than someone else's.
#pragma once

#include "framework/base/UTypes.h"

namespace MyAccountLogin {

// The login's length, its bytes (cut at max) in out; 0 when no single
// account line is there or the login is empty.
Uint32 Find(const Uint8* text, Uint32 length, Uint8* out, Uint32 max);

} // namespace MyAccountLogin

// The local name of a server item: what a download or a preview writes
// into the downloads folder. A server's name never leaves that folder:
// it becomes one valid name of this file system, never empty, "." or "..",
// without '/' or NUL, and short enough that with ".mpf" (the partial file)
// its UTF-8 form is one host file name (255 bytes).
#pragma once

#include "framework/base/UFileSys.h"
#include "framework/base/UTypes.h"

namespace MyLocalName {

// The host file name limit in UTF-8 bytes, and the room a name leaves for ".mpf".
inline constexpr Uint32 kHostNameMax = kMaxNameLength;
inline constexpr Uint32 kNameMax = kHostNameMax - 4;

// UTF-8 bytes of Mac Roman text.
Uint32 HostLength(const Uint8* text, Uint32 length);

// The server's name made valid, a trailing ".lnk" (any case) dropped from
// a name longer than 4 bytes, then shortened by whole characters from the
// end of its stem, so that a short extension stays. out[0] is 0 for an empty name.
void FromServerName(CPstr serverName, Pstr out);

// "stem n.ext" for n of 2 on, fitted as above (the number always stays).
void Numbered(CPstr name, Uint32 n, Pstr out);

} // namespace MyLocalName

// Text for the host (paths, host names) goes from UTF-16 to UTF-8, never
// through the 8-bit code pages, so no character is lost or replaced on the way.
#pragma once

#include "streaming/library/CString.h"

#include <string>

namespace Orvix {

// False for text that has no host form: a NUL unit or a broken surrogate pair.
bool ToHostText(const CString& text, std::string& out);
// UTF-8 from the host; a malformed sequence becomes U+FFFD.
CString FromHostText(const std::string& text);

} // namespace Orvix

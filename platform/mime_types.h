// The host's table of MIME types by file name extension: /etc/mime.types
// (Debian media-types), read once on first use.
#pragma once

#include <string>

namespace platform::mime {

// extension without its '.', any case → MIME type; false when the table has none
bool LookupExtension(const char* extension, std::string& outType);

// Reads the table from another file from now on (tests); an empty path
// returns to /etc/mime.types.
void SetTableFile(const std::string& path);

} // namespace platform::mime

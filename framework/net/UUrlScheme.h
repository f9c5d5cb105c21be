// The program as the desktop's handler of its URL scheme: the desktop entry
// lists "x-scheme-handler/<scheme>" with the program's command and
// mimeapps.list names that entry as the scheme's default, so that xdg-open
// starts the program with the link. A browser reaches a client that already
// runs through UProtocolObject, so there is no browser registry to tell.
#pragma once

#include "framework/base/UTypes.h"

#include <string>

namespace UUrlScheme {

constexpr const char* kProgID = "Mirolan.Protocol.1";

// The scheme is a length-prefixed string ("mirolan"); programPath empty
// means the running program.
bool IsSchemeRegistered(CPstr scheme, const std::string& programPath = std::string());
bool RegisterScheme(CPstr scheme, const std::string& programPath = std::string());
// Nothing to check or write on this host: true.
bool IsBrowserSchemeRegistered(CPstr scheme, const char* progID);
bool RegisterBrowserScheme(CPstr scheme, const char* progID);
// Registers what is not yet registered; false when a needed step failed.
bool RegisterURLScheme(CPstr scheme, const std::string& programPath = std::string());

} // namespace UUrlScheme

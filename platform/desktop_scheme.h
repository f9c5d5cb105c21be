// The desktop's choice of program for a MIME type or URL scheme: the
// [Default Applications] group of $XDG_CONFIG_HOME/mimeapps.list (or
// ~/.config/mimeapps.list), which xdg-open consults first.
#pragma once

#include <string>

namespace platform::desktop {

std::string MimeAppsPath();
// Makes desktopId (e.g. "mirolan.desktop") the default for mimeType, keeping
// every other line of the file; written to a temporary file and renamed.
bool SetDefaultApplication(const std::string& mimeType, const std::string& desktopId);
bool IsDefaultApplication(const std::string& mimeType, const std::string& desktopId);

} // namespace platform::desktop

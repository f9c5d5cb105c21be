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
// The same only while no program is the default for mimeType: a choice the
// user made stays. True when desktopId is the default afterwards or another
// program already was.
bool SetDefaultApplicationIfNone(const std::string& mimeType, const std::string& desktopId);
// The default program's desktop id for mimeType, empty when none is set.
std::string DefaultApplication(const std::string& mimeType);
bool IsDefaultApplication(const std::string& mimeType, const std::string& desktopId);

} // namespace platform::desktop

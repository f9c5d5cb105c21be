// The host's temporary folder, the one temporary files of the framework use.
#pragma once

#include "streaming/library/CString.h"

namespace Orvix {

// Ends in '/'; failures are CFSException, operation 31, with no path.
CString GetTempFolderPath();

} // namespace Orvix

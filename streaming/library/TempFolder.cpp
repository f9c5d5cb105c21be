/*
 * Returns the platform's temporary folder as library text, adding the closing slash only where it
 * is absent, so that a file name can be appended directly.
 */
#include "streaming/library/TempFolder.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/HostText.h"

#include "platform/files.h"

namespace Orvix {

CString GetTempFolderPath()
{
    return AtBoundary<CFSException>(31, [] {
        std::string folder = platform::files::TempFolder();
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        return FromHostText(folder);
    }, CString());
}

} // namespace Orvix

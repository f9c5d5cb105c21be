// The facade's services that reach the desktop: opening links and
// registering the URL scheme.
#include "framework/net/UTransport.h"
#include "framework/net/UUrlScheme.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/shell.h"

#include <string>

bool UTransport::LaunchURL(const void* text, Uint32 length, Uint32* ioStart, Uint32* ioEnd)
{
    if (!text)
        return false;
    Uint32 end = ioEnd ? *ioEnd : length;
    if (end > length)
        return false;
    Uint32 start = ioStart ? *ioStart : 0;
    if (start > end)
        start = end;
    Uint32 n = end - start;
    if (n == 0)
        return false;
    if (n > 511)
        n = 511;
    // Links come from servers and other users: only web and mail links are
    // handed to the desktop, never a local file or a program.
    const char* url = static_cast<const char*>(text) + start;
    if (!IsLaunchableURL(url, n))
        return false;
    if (platform::shell::Open(std::string(url, n)) != 0)
        return false;
    if (ioStart)
        *ioStart = start;
    if (ioEnd)
        *ioEnd = start + n;
    return true;
}

bool UTransport::RegisterURLScheme(CPstr scheme)
{
    return UUrlScheme::RegisterURLScheme(scheme);
}

/*
 * Converts library paths for the host and supplies host error numbers, so a refused path carries
 * the number that HostInvalidName gives.
 */
#include "streaming/library/HostPath.h"

#include "streaming/library/CException.h"
#include "streaming/library/HostText.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/system.h"

namespace Orvix {

namespace {

std::uint32_t First(platform::system::HostError e)
{
    // front() needs a non-empty list, so each meaning asked for below must have a host number;
    // where there are several, the first stands for all.
    return std::uint32_t(platform::system::HostErrorNumbers(e).front());
}

} // namespace

std::string HostPath(const CString& path)
{
    std::string out;
    if (path.IsEmpty() || !ToHostText(path, out))
        throw CException(kCodeFromOSError, HostInvalidName());
    return out;
}

std::uint32_t HostFileNotFound() { return First(platform::system::HostError::FileNotFound); }
std::uint32_t HostInvalidName() { return First(platform::system::HostError::InvalidName); }
std::uint32_t HostAccessDenied() { return First(platform::system::HostError::AccessDenied); }
std::uint32_t HostWriteProtected() { return First(platform::system::HostError::WriteProtected); }

} // namespace Orvix

// A library path as the host takes it; a path without a host form is refused
// as an invalid name.
#pragma once

#include "streaming/library/CString.h"

#include <cstdint>
#include <string>

namespace Orvix {

std::string HostPath(const CString& path);
// The host's number for a meaning the library raises itself.
std::uint32_t HostFileNotFound();
std::uint32_t HostInvalidName();
std::uint32_t HostAccessDenied();
std::uint32_t HostWriteProtected();

} // namespace Orvix

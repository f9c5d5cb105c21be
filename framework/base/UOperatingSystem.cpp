#include "framework/base/UOperatingSystem.h"

#include "framework/base/UMemory.h"

#include "platform/system.h"

#include <string>

namespace {
bool gStarted = false;
Uint8 gDescription[64];

void Append(const std::string& part)
{
    Uint32 room = 63 - gDescription[0];
    Uint32 n = part.size() < room ? Uint32(part.size()) : room;
    UMemory::Copy(gDescription + 1 + gDescription[0], part.data(), n);
    gDescription[0] = Uint8(gDescription[0] + n);
}
} // namespace

void UOperatingSystem::Init()
{
    // Nothing on Linux is too old to run us, and there is no component
    // system to start: the check passes once and is remembered.
    if (gStarted)
        return;
    gStarted = true;
}

CPstr UOperatingSystem::GetDescription()
{
    gDescription[0] = 0;
    platform::system::HostDescription host;
    if (!platform::system::DescribeHost(host) || host.name.empty()) {
        Append("Linux");
        return gDescription;
    }
    Append(host.name);
    if (!host.release.empty())
        Append(" " + host.release);
    if (!host.machine.empty())
        Append(" " + host.machine);
    return gDescription;
}

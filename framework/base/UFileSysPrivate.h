// Shared by the UFileSys*.cpp files only: name conversion at the host
// boundary and the calls that treat confined references without following links.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"
#include "platform/files.h"

#include <string>

namespace UFileSysPrivate {

// Mac Roman name bytes to a host name and back (at most max bytes).
std::string NameToHost(const Uint8* name, Uint32 count);
Uint32 HostToName(const char* host, Uint32 length, Uint8* out, Uint32 max);

SFileRef* MakeRef(const std::string& path, Uint32 confined);
void SetPath(SFileRef* ref, const std::string& path);
std::string PathOf(const SFileRef* ref);
std::string FolderPart(const std::string& path);   // up to, not including, the last '/'
std::string LeafPart(const std::string& path);

[[noreturn]] void ThrowHost(platform::files::Error e, const char* file, Uint32 line);
#define FailHost(e) UFileSysPrivate::ThrowHost((e), __FILE__, __LINE__)

// The open folder that holds an item, and the item's name in it. For a
// confined path the folders below the trusted part are walked without links.
class StParent {
public:
    StParent(const std::string& path, Uint32 confined);
    ~StParent();
    StParent(const StParent&) = delete;
    StParent& operator=(const StParent&) = delete;
    platform::files::Error error = 0;
    int fd = -1;
    std::string leaf;
};

// Item operations that honour confinement.
platform::files::Error OpenItem(const std::string& path, Uint32 confined, platform::files::Access access,
                                platform::files::Disposition disposition, int& outFd);
platform::files::Error StatItem(const std::string& path, Uint32 confined, bool followLinks,
                                platform::files::Info& out);
platform::files::Error MakeFolderItem(const std::string& path, Uint32 confined);
platform::files::Error RemoveFileItem(const std::string& path, Uint32 confined);
platform::files::Error RemoveFolderItem(const std::string& path, Uint32 confined);
platform::files::Error RenameItem(const std::string& from, Uint32 fromConfined, const std::string& to, Uint32 toConfined);
platform::files::Error OpenFolderItem(const std::string& path, Uint32 confined, int& outFd);

} // namespace UFileSysPrivate

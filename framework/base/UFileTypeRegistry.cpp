#include "framework/base/UFileTypeRegistry.h"

#include "framework/base/UMacRoman.h"
#include "platform/desktop.h"
#include "platform/files.h"

bool UOperatingSystem::IsFileTypeRegistered(CPstr extension)
{
    if (!extension || extension[0] == 0)
        return false;
    std::string ext = UMacRoman::ToUTF8(extension);
    return platform::desktop::IsDocumentTypeRegistered(ext)
        && platform::desktop::IsHandlerRegistered(platform::files::ProgramPath(),
                                                  platform::desktop::DocumentMimeType(ext));
}

void UOperatingSystem::RegisterFileType(CPstr extension, CPstr description)
{
    if (!extension || extension[0] == 0)
        return;
    std::string ext = UMacRoman::ToUTF8(extension);
    std::string text = description ? UMacRoman::ToUTF8(description) : std::string();
    if (platform::desktop::RegisterDocumentType(ext, text))
        platform::desktop::RegisterHandler(platform::files::ProgramPath(), platform::desktop::DocumentMimeType(ext));
}

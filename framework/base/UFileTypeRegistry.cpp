/*
 * Converts Pascal-string extensions from Mac Roman to UTF-8 and passes them to the desktop layer,
 * which deals with document types and with the program as handler of their MIME types. Registering
 * takes two passes, because the program becomes a handler only for types whose own registration
 * was reported as done.
 */
#include "framework/base/UFileTypeRegistry.h"

#include "framework/base/UMacRoman.h"
#include "platform/desktop.h"
#include "platform/files.h"

#include <string>
#include <vector>

bool UOperatingSystem::IsFileTypeRegistered(CPstr extension)
{
    if (!extension || extension[0] == 0)
        return false;
    std::string ext = UMacRoman::ToUTF8(extension);
    return platform::desktop::IsDocumentTypeRegistered(ext)
        && platform::desktop::IsHandlerRegistered(platform::files::ProgramPath(),
                                                  platform::desktop::DocumentMimeType(ext));
}

void UOperatingSystem::RegisterFileTypes(const SFileType* types, Uint32 count)
{
    std::vector<platform::desktop::DocumentType> documents;
    for (Uint32 i = 0; i < count; ++i) {
        if (!types[i].extension || types[i].extension[0] == 0)
            continue;
        documents.push_back({UMacRoman::ToUTF8(types[i].extension),
                             types[i].description ? UMacRoman::ToUTF8(types[i].description) : std::string()});
    }
    // The flags run in step with documents, not with types: an entry skipped above has no slot
    // here, so the caller's indices would pick the wrong flag.
    const std::vector<bool> registered = platform::desktop::RegisterDocumentTypes(documents);
    for (std::size_t i = 0; i < documents.size(); ++i)
        if (registered[i])
            platform::desktop::RegisterHandler(platform::files::ProgramPath(),
                                               platform::desktop::DocumentMimeType(documents[i].extension));
}

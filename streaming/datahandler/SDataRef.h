// The fields of a movie data reference, "mirolan://host/path&key=value...".
// Texts are 8-bit (Windows code page), as the preview window has them.
#pragma once

#include <cstdint>
#include <string>

namespace Orvix {

struct SDataRef {
    std::string host;
    std::string path;
    std::uint16_t port = 0;
    std::uint32_t fileSize = 0; // 0: unknown, and written without its segment
    std::uint32_t refNum = 0;
    std::string tempFile;       // a plain name in the temporary folder
    std::string mimeType;
    std::uint32_t fileType = 0;
};

} // namespace Orvix

// The file type and creator of a partial download (".mpf"), by which a
// server listing shows a file the client can resume.
#pragma once

#include "framework/base/UTypes.h"

namespace MyPartialFile {

constexpr Uint32 kType = FourCC("MRft");
constexpr Uint32 kCreator = FourCC("MRLC");

} // namespace MyPartialFile

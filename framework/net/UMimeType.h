// Translations between file name extensions, four-character file type codes
// and MIME type texts. Fixed tables, compared in order; the first row that
// holds the argument wins. Comparisons ignore ASCII case.
#pragma once

#include "framework/base/UTypes.h"

namespace UMimeType {

// extension with its '.' → MIME type; default "data/unknown"
const char* FromExtension(const char* extension);
// MIME type → extension with its '.'; default ".dat"
const char* ToExtension(const char* mimeType);
// length-prefixed file name → MIME type of its extension; default "data/unknown"
const char* FromFileName(CPstr name);
// type code → MIME type; default "data/unknown"
const char* FromTypeCode(Uint32 code);
// MIME type → type code; default 'BINA'
Uint32 ToTypeCode(const char* mimeType);

// The desktop's view of an extension, for handing files to other programs:
// the host's table first (/etc/mime.types), then FromExtension. The result
// is copied into out (zero-terminated, cut to outSize - 1).
void SystemTypeForExtension(const char* extension, char* out, Uint32 outSize,
                            const char* hostTable = "/etc/mime.types");

} // namespace UMimeType

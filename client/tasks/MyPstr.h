// Copying a length-prefixed string into a fixed 256-byte buffer.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

namespace MyPstr {

inline void CopyInto(Uint8 (&out)[256], CPstr text)
{
    out[0] = 0;
    if (text)
        UMemory::Copy(out, text, Uint32(text[0]) + 1);
}

} // namespace MyPstr

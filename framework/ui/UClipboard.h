// The clipboard by MIME type; only "text/plain" (the desktop's CLIPBOARD
// selection) is supported. Inside, text is Mac Roman with CR line ends.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/base/UTypes.h"

// How long a read waits for the program that owns the clipboard.
constexpr Uint32 kClipboardWaitMs = 2000;

namespace UClipboard {

// A new handle with the clipboard's text, or null (no text, another type,
// no answer in time).
SHandle GetData(const char* mimeType);
// Replaces the clipboard's contents; other types do nothing.
void SetData(const char* mimeType, const void* data, Uint32 size);
// 1 for "text/plain" (exactly those 10 bytes), else 0.
Uint32 GetFormat(const char* mimeType, Uint32 length);

} // namespace UClipboard

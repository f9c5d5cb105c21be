/*
 * Carries plain text between the framework's handles and the desktop's clipboard. Both directions
 * check the type with GetFormat, need a display, and leave characters and line ends to
 * UClipboardText.
 */
#include "framework/ui/UClipboard.h"

#include "framework/ui/UClipboardText.h"
#include "framework/ui/UWindow.h"

#include <cstring>

namespace {
constexpr Uint32 kFormatText = 1;
}

Uint32 UClipboard::GetFormat(const char* mimeType, Uint32 length)
{
    // The length is compared first, so memcmp stays within the given bytes and mimeType needs no
    // NUL here.
    return mimeType && length == 10 && std::memcmp(mimeType, "text/plain", 10) == 0 ? kFormatText : 0;
}

SHandle UClipboard::GetData(const char* mimeType)
{
    if (!mimeType || GetFormat(mimeType, Uint32(std::strlen(mimeType))) == 0)
        return nullptr;
    auto* display = UWindow::GetDisplay();
    if (!display)
        return nullptr;
    const auto text = display->ReadSelection(platform::display::Selection::Clipboard, kClipboardWaitMs);
    if (!text)
        return nullptr;
    const std::string macRoman = UClipboardText::FromDesktop(*text);
    return UMemory::NewHandleCopy(macRoman.data(), Int32(macRoman.size()));
}

void UClipboard::SetData(const char* mimeType, const void* data, Uint32 size)
{
    if (!mimeType || GetFormat(mimeType, Uint32(std::strlen(mimeType))) == 0)
        return;
    auto* display = UWindow::GetDisplay();
    if (!display)
        return;
    // Null data counts as empty text whatever the size says, and the selection is still taken
    // over.
    const std::string_view text(static_cast<const char*>(data), data ? size : 0);
    display->OwnSelection(platform::display::Selection::Clipboard, UClipboardText::ToUTF8(text),
                          UClipboardText::ToLatin1(text));
}

// Clipboard and selection text between the program's Mac Roman with CR line
// ends and the desktop's UTF-8 (or Latin-1) with LF: every character through
// the complete Mac Roman mapping ('?' for what it lacks); CR goes out as LF,
// and CR LF or a lone LF come in as CR. Text ends at its first NUL.
#pragma once

#include "framework/base/UTypes.h"
#include "platform/display.h"

#include <string>
#include <string_view>

namespace UClipboardText {

std::string FromDesktop(const platform::display::SelectionText& text);
std::string ToUTF8(std::string_view macRoman);
std::string ToLatin1(std::string_view macRoman);

} // namespace UClipboardText

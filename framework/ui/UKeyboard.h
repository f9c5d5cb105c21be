// Framework key codes (0 to 255, laid out like a desktop keyboard), the
// character a code stands for, the Alt key, and the matching of key events
// against the program's key-command table.
#pragma once

#include "framework/base/CUIServices.h"
#include "framework/ui/UWindow.h"

enum : Uint16 {
    kKeyCodeKeypadClear = 26, // the keypad's top left key (Num Lock)
    kKeyCodeKeypadEnter = 32,
    kKeyCodeTab = 112,
    kKeyCodeReturn = 113,
    kKeyCodeSpace = 114,
    kKeyCodeHome = 128,
    kKeyCodeEnd = 129,
    kKeyCodePageUp = 130,
    kKeyCodePageDown = 131,
    kKeyCodeUp = 132,
    kKeyCodeDown = 133,
    kKeyCodeLeft = 134,
    kKeyCodeRight = 135,
    kKeyCodeEscape = 144,
    kKeyCodeF1 = 176,
};

// Bit 15 of an entry's modifiers: its key is a key code, not a character.
enum : Uint16 { kKeyCommandIsCode = 0x8000 };

namespace UKeyboard {

// Virtual-key numbers (the classic desktop keyboard's, 0x08 Backspace to
// 0xDE apostrophe) to framework codes; 0 above 255 and for keys outside.
Uint16 VirtualKeyToKeyCode(Uint16 virtualKey);
// The lower-case character of the code's key without modifiers; 0 for none.
Uint16 KeyCodeToChar(Uint16 code);
bool IsAltDown();
// The first entry's command that the event matches, 0 for none.
Uint32 MatchKeyCommand(const SKeyEvent& event, const SKeyCommand* entries, Uint32 count);

} // namespace UKeyboard

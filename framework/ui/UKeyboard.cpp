/*
 * Turns virtual keys into framework codes and codes into characters, by arithmetic for runs of
 * keys and by lookup for single ones, with 0 for no result. MatchKeyCommand uses the character
 * step to compare a key event with a command table. The Alt state is asked of the display, and
 * counts as up without one.
 */
#include "framework/ui/UKeyboard.h"

namespace {

struct SKeyPair {
    Uint8 virtualKey;
    Uint8 code;
};

// Virtual key -> framework code, besides the runs handled in code.
constexpr SKeyPair kSingles[] = {
    {0x90, 26}, {0x6F, 28}, {0x6A, 29}, {0x6D, 30}, {0x6B, 31}, {0x6E, 33},  {0xBD, 96},  {0xBB, 97},
    {0xDB, 98}, {0xDD, 99}, {0xDC, 100}, {0xBA, 101}, {0xDE, 102}, {0xBC, 103}, {0xBE, 104}, {0xBF, 105},
    {0xC0, 106}, {0x09, 112}, {0x0D, 113}, {0x20, 114}, {0x24, 128}, {0x23, 129}, {0x21, 130}, {0x22, 131},
    {0x26, 132}, {0x28, 133}, {0x25, 134}, {0x27, 135}, {0x1B, 144}, {0x08, 145}, {0x2D, 146}, {0x2E, 147},
    {0x14, 160}, {0xA0, 161}, {0xA1, 162}, {0xA2, 163}, {0xA3, 164}, {0xA4, 165}, {0xA5, 166},
    // the generic Shift, Control and Alt give the left-hand codes
    {0x10, 161}, {0x11, 163}, {0x12, 165},
};

// The characters of the codes' keys on the first layout, without modifiers.
Uint16 CharOfCode(Uint16 code)
{
    // Keypad digits: code 18 gives '2'.
    if (code >= 16 && code <= 25)
        return Uint16('0' + code - 16);
    if (code >= 48 && code <= 57)
        return code;
    // Letter codes equal the upper-case ASCII letters, so adding 32 gives lower case: 65 becomes
    // 97, 'a'.
    if (code >= 65 && code <= 90)
        return Uint16(code + 32);
    switch (code) {
    case 28: return '/';
    case 29: return '*';
    case 30: return '-';
    case 31: return '+';
    case 32: return '\r';
    case 33: return '.';
    case 96: return '-';
    case 97: return '=';
    case 98: return '[';
    case 99: return ']';
    case 100: return '\\';
    case 101: return ';';
    case 102: return '\'';
    case 103: return ',';
    case 104: return '.';
    case 105: return '/';
    case 106: return '`';
    case 112: return '\t';
    case 113: return '\r';
    case 114: return ' ';
    case 144: return 0x1B;
    case 145: return 0x08;
    default: return 0;
    }
}

} // namespace

Uint16 UKeyboard::VirtualKeyToKeyCode(Uint16 vk)
{
    if (vk > 255)
        return 0;
    // The keypad digits land on 16 to 25: 0x65 gives 21.
    if (vk >= 0x60 && vk <= 0x69)
        return Uint16(16 + vk - 0x60);
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return vk;
    // The function keys land on 176 to 199, starting at kKeyCodeF1.
    if (vk >= 0x70 && vk <= 0x87)
        return Uint16(176 + vk - 0x70);
    for (const SKeyPair& p : kSingles)
        if (p.virtualKey == vk)
            return p.code;
    return 0;
}

Uint16 UKeyboard::KeyCodeToChar(Uint16 code)
{
    return code > 255 ? 0 : CharOfCode(code);
}

bool UKeyboard::IsAltDown()
{
    auto* display = UWindow::GetDisplay();
    return display && display->IsAltDown();
}

Uint32 UKeyboard::MatchKeyCommand(const SKeyEvent& event, const SKeyCommand* entries, Uint32 count)
{
    if (!entries)
        return 0;
    // This character ignores modifiers, so an entry for a letter must hold the lower-case one.
    const Uint16 c = KeyCodeToChar(event.keyCode);
    for (Uint32 i = 0; i < count; ++i) {
        const SKeyCommand& e = entries[i];
        // Bit 15 only says how to read the key; left in, it would be demanded as a modifier.
        const Uint16 wanted = Uint16(e.flags & ~kKeyCommandIsCode);
        const bool keyMatches = (e.flags & kKeyCommandIsCode) ? e.key == event.keyCode : e.key == c;
        // Extra modifiers do not prevent a match, so of two entries for one key the one wanting
        // more modifiers must come first.
        if (keyMatches && (event.modifiers & wanted) == wanted)
            return e.command;
    }
    return 0;
}

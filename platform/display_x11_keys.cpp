// Keys: the framework code from the keysym of the current layout (else of
// the first, so Control+C is found on any layout), the character from the
// input method with Control removed, and auto-repeats told apart from presses.
#include "platform/display_x11.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform::display {

// Both letter ranges land on 65..90, so shifted and unshifted keysyms share a code: XK_c and XK_C
// both give 65 + 2 = 67. A keysym that is not listed gives 0, which HandleKey takes as the sign to
// try the first layout.
std::uint16_t KeyCodeOfKeysym(KeySym k)
{
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return std::uint16_t(16 + (k - XK_KP_0));
    if (k >= XK_0 && k <= XK_9)
        return std::uint16_t(48 + (k - XK_0));
    if (k >= XK_a && k <= XK_z)
        return std::uint16_t(65 + (k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return std::uint16_t(65 + (k - XK_A));
    if (k >= XK_F1 && k <= XK_F24)
        return std::uint16_t(176 + (k - XK_F1));
    switch (k) {
    case XK_Num_Lock: return 26;
    case XK_KP_Divide: return 28;
    case XK_KP_Multiply: return 29;
    case XK_KP_Subtract: return 30;
    case XK_KP_Add: return 31;
    case XK_KP_Enter: return 32;
    case XK_KP_Decimal: case XK_KP_Delete: return 33;
    // The keypad gives the same codes with and without Num Lock: XK_KP_7 is 16 + 7 = 23, and so is
    // XK_KP_Home.
    case XK_KP_Insert: return 16;
    case XK_KP_End: return 17;
    case XK_KP_Down: return 18;
    case XK_KP_Next: return 19;
    case XK_KP_Left: return 20;
    case XK_KP_Begin: return 21;
    case XK_KP_Right: return 22;
    case XK_KP_Home: return 23;
    case XK_KP_Up: return 24;
    case XK_KP_Prior: return 25;
    case XK_minus: return 96;
    case XK_equal: return 97;
    case XK_bracketleft: return 98;
    case XK_bracketright: return 99;
    case XK_backslash: return 100;
    case XK_semicolon: return 101;
    case XK_apostrophe: return 102;
    case XK_comma: return 103;
    case XK_period: return 104;
    case XK_slash: return 105;
    case XK_grave: return 106;
    case XK_Tab: case XK_ISO_Left_Tab: return 112;
    case XK_Return: return 113;
    case XK_space: return 114;
    case XK_Home: return 128;
    case XK_End: return 129;
    case XK_Prior: return 130;
    case XK_Next: return 131;
    case XK_Up: return 132;
    case XK_Down: return 133;
    case XK_Left: return 134;
    case XK_Right: return 135;
    case XK_Escape: return 144;
    case XK_BackSpace: return 145;
    case XK_Insert: return 146;
    case XK_Delete: return 147;
    case XK_Caps_Lock: return 160;
    case XK_Shift_L: return 161;
    case XK_Shift_R: return 162;
    case XK_Control_L: return 163;
    case XK_Control_R: return 164;
    case XK_Alt_L: case XK_Meta_L: return 165;
    case XK_Alt_R: case XK_Meta_R: case XK_ISO_Level3_Shift: return 166;
    default: return 0;
    }
}

namespace {

// Decodes the first UTF-8 sequence in n bytes and ignores what follows; empty, cut-off or
// malformed input gives 0. The bytes E2 82 AC have extra = 2: 0xE2 & 0x0F is 2, the next byte
// makes it 0x82, the last 0x20AC.
char32_t FirstCodePoint(const char* s, int n)
{
    if (n <= 0)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(s);
    if (b[0] < 0x80)
        return b[0];
    int extra = b[0] >= 0xF0 ? 3 : b[0] >= 0xE0 ? 2 : b[0] >= 0xC0 ? 1 : -1;
    if (extra < 0 || extra >= n)
        return 0;
    char32_t c = b[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((b[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b[i] & 0x3F);
    }
    return c;
}

} // namespace

void X11Display::HandleKey(Window& w, XKeyEvent& ev)
{
    // Key code 0 is how the input method hands over what a sequence
    // composed; another client's event of key code 0 holds nothing of it,
    // and Xlib's look-up would read a composition that does not exist.
    if (ev.keycode == 0 && ev.send_event)
        return;
    const WindowId id = mByX[w.xwindow];
    const int group = XkbGroupForCoreState(ev.state);
    // Level 0 leaves Shift out, so Shift+1 still yields XK_1 and code 49.
    KeySym keysym = ev.keycode ? XkbKeycodeToKeysym(mDpy, KeyCode(ev.keycode), group, 0) : NoSymbol;
    std::uint16_t code = KeyCodeOfKeysym(keysym);
    if (!code && ev.keycode && group != 0)
        code = KeyCodeOfKeysym(XkbKeycodeToKeysym(mDpy, KeyCode(ev.keycode), 0, 0));
    if (keysym == XK_Caps_Lock)
        mCapsKeyDown = ev.type == KeyPress;

    Event e;
    e.window = id;
    e.time = std::uint32_t(ev.time);
    e.keyCode = code;
    e.modifiers = unsigned(ModifiersOf(ev.state));
    if (ev.type == KeyRelease) {
        // Forgetting the key here is what makes its next press count as fresh and not as a repeat.
        mKeysDown.erase(ev.keycode);
        e.type = EventType::KeyUp;
        Emit(e);
        return;
    }
    // The character without Control, so Control+C types 'c'.
    XKeyEvent plain = ev;
    plain.state &= ~ControlMask;
    char text[32];
    KeySym ignored;
    int n = 0;
    if (w.ic) {
        Status status = 0;
        n = Xutf8LookupString(w.ic, &plain, text, sizeof text, &ignored, &status);
        // Only these two statuses mean that text was filled in. On XBufferOverflow n is the size
        // needed, which exceeds the 32 bytes of text, so it must not reach FirstCodePoint.
        if (status != XLookupChars && status != XLookupBoth)
            n = 0;
    } else {
        n = XLookupString(&plain, text, sizeof text, &ignored, nullptr);
        // A Latin-1 byte is its own code point and bypasses the decoder, where 0xE9 would pass for
        // the lead of a three-byte sequence and give 0.
        if (n > 0 && static_cast<unsigned char>(text[0]) >= 0x80) {
            // Latin-1 from the plain lookup.
            e.character = static_cast<unsigned char>(text[0]);
            n = 0;
        }
    }
    if (n > 0)
        e.character = FirstCodePoint(text, n);
    // Control characters other than tab, return, escape and backspace are dropped, as is delete; a
    // line feed becomes a return.
    if (e.character == 0x7F || (e.character < 0x20 && e.character != '\t' && e.character != '\r' &&
                                e.character != 0x1B && e.character != 0x08))
        e.character = e.character == '\n' ? '\r' : 0;
    e.type = EventType::KeyDown;
    // Tested before the insert below, or a first press would look like a repeat. Key code 0 stays
    // out of the set, so composed text is never a repeat.
    const bool repeat = ev.keycode && mKeysDown.count(ev.keycode) > 0;
    if (ev.keycode)
        mKeysDown.insert(ev.keycode);
    if (repeat) {
        // Repeats that already wait behind this one travel together.
        std::uint32_t count = 1;
        // Peeking first keeps the order of events: the run ends at the first one that is not a
        // press of the same key in the same window, and that one stays queued. Three waiting
        // repeats give e.repeat = 4.
        while (XPending(mDpy) > 0) {
            XEvent next;
            XPeekEvent(mDpy, &next);
            if (next.type != KeyPress || next.xkey.keycode != ev.keycode || next.xkey.window != ev.window)
                break;
            XNextEvent(mDpy, &next);
            ++count;
        }
        e.repeat = count;
    }
    Emit(e);
}

} // namespace platform::display

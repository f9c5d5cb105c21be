// Keys, key commands and the mouse turned into window messages.
#include "DisplayFixture.h"

#include "framework/ui/UKeyboard.h"

namespace {

using platform::display::kModCapsKeyHeld;
using platform::display::kModControl;
using platform::display::kModShift;

// Passes a key command on to the fixture's own handler with a null window, so the tests find it
// with CountApp. The object is the fixture that was handed to SetKeyCommands.
void CommandProc(void* object, void*, Uint32 id, const void* data, Uint32 size)
{
    DisplayFixture::AppProc(object, nullptr, id, data, size);
}

// Each test starts with one visible, active document and an empty log.
struct WindowInputTest : DisplayFixture {
    SWindowRecord* doc = nullptr;
    void SetUp() override
    {
        // This override replaces the base set-up, so it has to call it, and before Make uses the
        // fixture.
        DisplayFixture::SetUp();
        doc = Make(kLayerDocument);
        UWindow::SetVisible(doc, 1);
        Pump();
        // Showing the document logs messages of its own. Tests that compare the whole list of ids
        // rely on these being gone.
        log.clear();
    }
};

TEST_F(WindowInputTest, KeysBecomeKeyMessages)
{
    // Modifier bits are translated as well: Control becomes 1, and Caps Lock with Shift becomes 4
    // + 8 = 12. Return and keypad Enter share character 13 and differ in key code alone. A
    // character that Mac Roman lacks arrives as 0 with its key code intact, while U+00E9 becomes
    // 0x8E.
    struct SCase {
        const char* name;
        Uint16 code;
        char32_t character;
        unsigned modifiers;
        Uint16 wantChar, wantCode, wantModifiers;
    } cases[] = {
        {"Return", 113, '\r', 0, 13, 113, 0},
        {"keypad Enter", 32, '\r', 0, 13, 32, 0},
        {"Tab", 112, '\t', 0, 9, 112, 0},
        {"Control+C", 67, 'c', kModControl, 'c', 67, 1},
        {"Caps Lock key held", 65, 'A', kModCapsKeyHeld | kModShift, 'A', 65, 12},
        {"e acute", 69, U'\u00E9', 0, 0x8E, 69, 0},
        {"a character without Mac Roman", 75, U'\u4E00', 0, 0, 75, 0},
        {"F1", 176, 0, 0, 0, 176, 0},
    };
    for (const SCase& c : cases) {
        log.clear();
        display.KeyDown(doc->window, c.code, c.character, c.modifiers);
        display.KeyUp(doc->window, c.code, c.character, c.modifiers);
        Pump();
        // The exact list also shows that no extra message slips in. It is an ASSERT because the
        // record read next has to exist.
        ASSERT_EQ(Ids(doc), (std::vector<Uint32>{kMsgKeyDown, kMsgKeyUp})) << c.name;
        const auto key = Last<SKeyEvent>(doc, kMsgKeyDown);
        EXPECT_EQ(key.character, c.wantChar) << c.name;
        EXPECT_EQ(key.keyCode, c.wantCode) << c.name;
        EXPECT_EQ(key.modifiers, c.wantModifiers) << c.name;
    }
}

TEST_F(WindowInputTest, AutoRepeatsAreKeyDownsAndQueuedRepeatsOneRepeat)
{
    display.KeyDown(doc->window, 65, 'a', 0);
    display.KeyDown(doc->window, 65, 'a', 0);
    // The trailing 3 marks repeats that piled up, and they come out as a single kMsgKeyRepeat. The
    // press before it, of a key already down, is still an ordinary key down.
    display.KeyDown(doc->window, 65, 'a', 0, 3);
    display.KeyUp(doc->window, 65, 'a', 0);
    Pump();
    EXPECT_EQ(Ids(doc), (std::vector<Uint32>{kMsgKeyDown, kMsgKeyDown, kMsgKeyRepeat, kMsgKeyUp}));
}

TEST_F(WindowInputTest, KeyCommandsOnlyWithoutAModal)
{
    // The first entry matches by character, the second by key code because of its flag bit.
    const SKeyCommand table[] = {{700, 'k', kModifierControl}, {701, 176, Uint16(kKeyCommandIsCode | 1)}};
    UWindow::SetKeyCommands(table, 2, &CommandProc, this);
    display.KeyDown(doc->window, 75, 'k', kModControl);
    Pump();
    EXPECT_EQ(CountApp(kMsgCommandKey), 1);
    // A key that matches a command is used up by it and does not reach the window as well.
    EXPECT_EQ(Count(doc, kMsgKeyDown), 0);
    // Zeroed so that a missing message shows as wrong values below. The log holds raw bytes, hence
    // the copy into a typed record.
    SKeyCommandRecord rec{};
    for (const SLogged& m : log)
        if (m.id == kMsgCommandKey)
            std::memcpy(&rec, m.data.data(), sizeof rec);
    EXPECT_EQ(rec.command, 700u);
    EXPECT_EQ(rec.character, 'k');
    EXPECT_EQ(rec.keyCode, 75);

    SWindowRecord* modal = Make(kLayerModal);
    UWindow::SetVisible(modal, 1);
    Pump();
    log.clear();
    // The same keystroke now goes to the modal as a plain key down, although the command table is
    // still set.
    display.KeyDown(modal->window, 75, 'k', kModControl);
    Pump();
    EXPECT_EQ(CountApp(kMsgCommandKey), 0);
    EXPECT_EQ(Count(modal, kMsgKeyDown), 1);
}

TEST(KeyboardTest, MatchKeyCommand)
{
    // The low bits are the modifiers an entry needs: Control 1, Alt 2. Bit 0x8000 makes its second
    // field a key code instead of a character. Entry 6 cannot match the K key, because code 75
    // translates to lower case 'k'.
    const SKeyCommand kTable[] = {
        {1, 'k', 1},
        {2, 176, 0x8001},
        {3, 177, 0x8000},
        {4, 'f', 3},
        {5, 'f', 1},
        {6, 'K', 0},
    };
    // An entry asks for at least its modifiers, and extra ones do no harm: 9 is Control with Shift
    // and still finds entry 1. The first match in table order wins, so 3 on code 70 gives entry 4,
    // while 1 lacks Alt and falls through to entry 5. Codes 0 and 300 have no character and match
    // nothing.
    struct SCase {
        Uint16 code, modifiers;
        Uint32 want;
    } cases[] = {
        {75, 1, 1},  {75, 9, 1},  {75, 3, 1}, // Control+K, with Shift, with Alt
        {75, 0, 0},                           // K alone: no entry
        {176, 1, 2}, {176, 0, 0},             // Control+F1 only
        {177, 0, 3}, {177, 11, 3},            // F2 with anything
        {70, 3, 4},  {70, 1, 5},              // Control+Alt+F, Control+F
        {0, 1, 0},   {300, 1, 0},
    };
    for (const SCase& c : cases) {
        SKeyEvent e;
        e.keyCode = c.code;
        e.modifiers = c.modifiers;
        EXPECT_EQ(UKeyboard::MatchKeyCommand(e, kTable, 6), c.want) << c.code << " " << c.modifiers;
    }
    // In the other order, the entry asking for less takes both.
    const SKeyCommand kSwapped[] = {{5, 'f', 1}, {4, 'f', 3}};
    SKeyEvent e;
    e.keyCode = 70;
    e.modifiers = 3;
    // Modifiers 3 include the 1 that entry 5 needs, and it now stands first. Tables must therefore
    // list the more demanding entry ahead of the simpler one.
    EXPECT_EQ(UKeyboard::MatchKeyCommand(e, kSwapped, 2), 5u);
}

TEST(KeyboardTest, CodesAndCharacters)
{
    // Ranges map in step: 0x60 to 0x69 give 16 to 25, and 0x70 to 0x87 give 176 to 199. A key
    // without a code, or a value out of range such as 300, gives 0.
    struct SCase {
        Uint16 virtualKey, code;
    } codes[] = {{0x0D, 113}, {0x60, 16}, {0x69, 25}, {0x41, 65}, {0x70, 176}, {0x87, 199},
                 {0x10, 161}, {0x11, 163}, {0x12, 165}, {0xBA, 101}, {0x07, 0}, {300, 0}};
    for (const SCase& c : codes)
        EXPECT_EQ(UKeyboard::VirtualKeyToKeyCode(c.virtualKey), c.code) << c.virtualKey;
    // Code 16 from the table above gives '0', so keypad digits read as digits. A code without a
    // character, or one past the table such as 256, gives 0.
    struct SChar {
        Uint16 code, character;
    } chars[] = {{75, 'k'}, {49, '1'}, {113, '\r'}, {114, ' '}, {0, 0}, {256, 0}, {132, 0}, {16, '0'}};
    for (const SChar& c : chars)
        EXPECT_EQ(UKeyboard::KeyCodeToChar(c.code), c.character) << c.code;
}

TEST_F(WindowInputTest, ButtonsAndDoubleClicks)
{
    // Both limits are inclusive: a gap of 500 still makes a double click and 501 does not, a shift
    // of 4 does and 5 does not. The rule is the same for all three buttons. Display button 2 is
    // the middle one and 3 the secondary.
    struct SCase {
        const char* name;
        int button;
        std::uint32_t gap;
        Int32 dx;
        Uint16 wantButton;
        Uint16 secondModifiers;
    } cases[] = {
        {"primary double click", 1, 200, 3, kMouseButtonPrimary, kModifierDoubleClick},
        {"secondary double click", 3, 500, 0, kMouseButtonSecondary, kModifierDoubleClick},
        {"middle", 2, 100, 4, kMouseButtonMiddle, kModifierDoubleClick},
        {"too slow", 1, 501, 0, kMouseButtonPrimary, 0},
        {"too far", 1, 100, 5, kMouseButtonPrimary, 0},
    };
    for (const SCase& c : cases) {
        log.clear();
        // Puts the first press well clear of the previous case's last one, which could otherwise
        // make it a double click.
        display.AdvanceTime(5000);
        display.Press(doc->window, c.button, 20, 20);
        display.Release(doc->window, c.button, 20, 20);
        display.AdvanceTime(c.gap);
        display.Press(doc->window, c.button, 20 + c.dx, 20);
        display.Release(doc->window, c.button, 20 + c.dx, 20);
        Pump();
        // A double click replaces nothing: the second press still sends its own down and up, and
        // is told apart by the modifier bit alone.
        ASSERT_EQ(Ids(doc), (std::vector<Uint32>{kMsgMouseDown, kMsgMouseUp, kMsgMouseDown, kMsgMouseUp})) << c.name;
        std::vector<SMouseEvent> downs;
        for (const SLogged& m : log)
            if (m.id == kMsgMouseDown) {
                SMouseEvent e;
                std::memcpy(&e, m.data.data(), sizeof e);
                downs.push_back(e);
            }
        EXPECT_EQ(downs[0].button, c.wantButton) << c.name;
        EXPECT_EQ(downs[0].modifiers, 0) << c.name;
        EXPECT_EQ(downs[1].modifiers, c.secondModifiers) << c.name;
    }
}

// The down is withheld because a modal blocks the window, but the up still arrives, so a receiver
// must cope with an up that had no down.
TEST_F(WindowInputTest, ABlockedWindowGetsTheUpButNotTheDown)
{
    SWindowRecord* modal = Make(kLayerModal, {500, 100, 700, 200});
    UWindow::SetVisible(modal, 1);
    Pump();
    ASSERT_EQ(UWindow::GetState(doc), kStateBlocked);
    // Takes the focus away from the modal first. It would otherwise be active already, and the
    // final check would prove nothing about the click.
    display.OtherProgramTakesFocus();
    Pump();
    log.clear();
    display.Press(doc->window, 1, 10, 10);
    display.Release(doc->window, 1, 10, 10);
    Pump();
    EXPECT_EQ(Ids(doc), (std::vector<Uint32>{kMsgMouseUp}));
    // The click brought the modal forward.
    EXPECT_EQ(display.GetActiveWindow(), modal->window);
}

TEST_F(WindowInputTest, AModalTakesTheFocusBackFromABlockedWindow)
{
    SWindowRecord* modal = Make(kLayerModal, {500, 100, 700, 200});
    UWindow::SetVisible(modal, 1);
    Pump();
    // The window manager can hand the focus to a blocked window on its own. The modal has to take
    // it back, and the document must not change from blocked to active on the way.
    display.UserActivates(doc->window);
    Pump();
    EXPECT_EQ(display.GetActiveWindow(), modal->window);
    EXPECT_EQ(UWindow::GetState(doc), kStateBlocked);
    EXPECT_EQ(UWindow::GetState(modal), kStateActive);
}

// A popup is shown without taking the focus or counting as a modal, so the document below it stays
// unblocked and there is no dialog owner.
TEST_F(WindowInputTest, ATooltipNeverEatsAClick)
{
    SWindowRecord* tip = Make(kLayerPopup, {50, 50, 120, 70});
    UWindow::SetVisible(tip, 1);
    Pump();
    EXPECT_EQ(UWindow::GetFrontModal(), nullptr);
    EXPECT_FALSE(UWindow::IsModalUp());
    EXPECT_NE(display.GetActiveWindow(), tip->window);
    log.clear();
    display.Press(doc->window, 1, 10, 10);
    Pump();
    EXPECT_EQ(Count(doc, kMsgMouseDown), 1);
    EXPECT_EQ(UWindow::GetDialogOwner(), 0u);
}

TEST_F(WindowInputTest, EnterLeaveAndMoves)
{
    SWindowRecord* b = Make(kLayerDocument, {400, 100, 600, 300});
    // Mode 2 shows the window at the back without activating it.
    UWindow::SetVisible(b, 2);
    Pump();
    log.clear();
    // The first move into a window arrives as an enter with no move beside it; the second one is a
    // plain move.
    display.Move(doc->window, 10, 10);
    display.Move(doc->window, 11, 10);
    display.Move(b->window, 5, 5);
    display.Move(b->window, 6, 5);
    Pump();
    EXPECT_EQ(Ids(doc), (std::vector<Uint32>{kMsgMouseEnter, kMsgMouseMove, kMsgMouseLeave}));
    EXPECT_EQ(Ids(b), (std::vector<Uint32>{kMsgMouseEnter, kMsgMouseMove}));
    // 12 went to A before 11 reached B, and B's first move gave no 13.
    std::vector<std::pair<SWindowRecord*, Uint32>> order;
    // Ids lists one window at a time and cannot show how the two interleave, so the order is taken
    // from the whole log: enter, move and leave for doc, then enter and move for b.
    for (const SLogged& m : log)
        order.push_back({m.window, m.id});
    EXPECT_EQ(order[2], std::make_pair(doc, Uint32(kMsgMouseLeave)));
    EXPECT_EQ(order[3], std::make_pair(b, Uint32(kMsgMouseEnter)));
}

TEST_F(WindowInputTest, CaptureTwiceLosesOnce)
{
    UWindow::SetCapture(doc);
    // Setting the capture again makes the holder lose it to itself, which sends one message; the
    // first call sent none. The counts are right without a Pump because these messages are sent
    // inside the calls.
    UWindow::SetCapture(doc);
    EXPECT_EQ(Count(doc, kMsgCaptureLost), 1);
    EXPECT_EQ(display.GetGrab(), doc->window);
    UWindow::ReleaseCapture(doc);
    EXPECT_EQ(Count(doc, kMsgCaptureLost), 2);
    EXPECT_EQ(display.GetGrab(), 0u);
    // Releasing a capture that is not held does nothing, so the count stays at 2.
    UWindow::ReleaseCapture(doc);
    EXPECT_EQ(Count(doc, kMsgCaptureLost), 2);
}

TEST_F(WindowInputTest, CloseIsMessage20UnlessAModalIsUp)
{
    display.AskToClose(doc->window);
    Pump();
    EXPECT_EQ(Count(doc, kMsgClose), 1);
    // A close request is just a message. The window stays up until its receiver acts on it.
    EXPECT_TRUE(UWindow::IsVisible(doc));
    SWindowRecord* modal = Make(kLayerModal);
    UWindow::SetVisible(modal, 1);
    display.AskToClose(doc->window);
    Pump();
    // The log was not cleared, so this 1 is the first request; the one made under the modal was
    // dropped.
    EXPECT_EQ(Count(doc, kMsgClose), 1);
}

// The window manager's protocol messages as the server delivers them, from
// a real window manager or another program: each does what it names, to
// the window it came to, and nothing else.
TEST_F(WindowInputTest, WindowManagerProtocolMessages)
{
    SWindowRecord* other = Make(kLayerDocument, {400, 100, 600, 250});
    UWindow::SetVisible(other, 1);
    Pump();
    // The other document has to be active first, or the later WM_TAKE_FOCUS to doc would change
    // nothing.
    ASSERT_EQ(UWindow::GetState(other), kStateActive);
    log.clear();
    const unsigned long protocols = display.Atom("WM_PROTOCOLS");
    // Fills the five words of a client message: the protocol atom, a time stamp, and for a ping
    // the window asked about. Xlib passes 32-bit items as long, hence the type. Pumping here
    // settles each message before the next check.
    auto send = [&](SWindowRecord* to, unsigned long type, int format, const char* protocol, long word2) {
        const long words[5] = {long(display.Atom(protocol)), 100, word2, 0, 0};
        display.WindowManagerSends(to->window, type, format, words);
        Pump();
    };
    send(doc, protocols, 32, "_NET_WM_PING", long(doc->window));
    EXPECT_EQ(display.Pongs(), 1);
    // Four messages that must all be ignored: a ping naming a different window, a wrong format, a
    // wrong message type, and a protocol atom that is not one of those handled. The pong count
    // stays at 1 and nothing is logged.
    send(doc, protocols, 32, "_NET_WM_PING", long(other->window)); // about another window
    send(doc, protocols, 8, "WM_DELETE_WINDOW", 0);
    send(doc, display.Atom("XdndEnter"), 32, "WM_DELETE_WINDOW", 0);
    send(doc, protocols, 32, "UTF8_STRING", 0);
    EXPECT_EQ(display.Pongs(), 1);
    EXPECT_TRUE(log.empty());
    send(doc, protocols, 32, "WM_TAKE_FOCUS", 0);
    EXPECT_EQ(UWindow::GetState(doc), kStateActive);
    EXPECT_EQ(UWindow::GetState(other), kStateInactive);
    // Sent to the inactive window on purpose: the close must follow the window addressed, not the
    // active one.
    send(other, protocols, 32, "WM_DELETE_WINDOW", 0);
    EXPECT_EQ(Count(other, kMsgClose), 1);
    EXPECT_EQ(Count(doc, kMsgClose), 0);
}

TEST_F(WindowInputTest, ALostDisplayAsksTheProgramToQuit)
{
    // The loss comes back as a quit request to the application, once, rather than as a message to
    // a window.
    display.LoseConnection();
    Pump();
    EXPECT_EQ(CountApp(kMsgQuitRequest), 1);
}

} // namespace

namespace {

TEST_F(WindowInputTest, CancelTrackingEndsAPressInProgress)
{
    display.Press(doc->window, 1, 10, 10);
    Pump();
    display.Move(doc->window, 30, 40);
    Pump();
    log.clear();
    // The up is sent inside the call, with no Pump, at the last known mouse position (30, 40) and
    // not where the press began at (10, 10).
    UWindow::CancelTracking();
    ASSERT_EQ(Count(doc, kMsgMouseUp), 1);
    const auto up = Last<SMouseEvent>(doc, kMsgMouseUp);
    EXPECT_EQ(up.button, kMouseButtonPrimary);
    EXPECT_EQ(up.x, 30);
    EXPECT_EQ(up.y, 40);
    UWindow::CancelTracking(); // nothing pressed any more
    EXPECT_EQ(Count(doc, kMsgMouseUp), 1);
}

TEST_F(WindowInputTest, DragMessagesArriveAtOnceInContentCoordinates)
{
    int dragRecord = 0;
    // The position is given in screen coordinates. The content starts at (100, 100), so 150, 170
    // arrives as 50, 70. The message is delivered before the call returns, and its extra field
    // carries the record's pointer.
    UWindow::PostDragMessage(doc, &dragRecord, 16, kModifierShift, 150, 170);
    ASSERT_EQ(Count(doc, 16), 1);
    const auto e = Last<SMouseEvent>(doc, 16);
    EXPECT_EQ(e.x, 50);
    EXPECT_EQ(e.y, 70);
    EXPECT_EQ(e.modifiers, kModifierShift);
    EXPECT_EQ(e.extra, reinterpret_cast<std::uintptr_t>(&dragRecord));
}

} // namespace

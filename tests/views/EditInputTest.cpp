// The text engine's input: the key table, the clipboard commands, clicks by
// characters, words and lines, the pending drag, and which control-clicked
// texts reach the desktop.
#include "EngineFixture.h"

#include "framework/ui/UMouse.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace enginetest;

namespace {

// Sends key and mouse events straight to the text engine and compares the text, selection and
// clipboard with what they should leave behind. Small helpers turn a key or a place in the text
// into an event, and the tests read the result back from the engine. The engine carries state from
// one event to the next, such as the last click, a pending drag and whether it is tracking, so the
// order of presses, moves and releases matters, and so does the time advanced between them. The
// last test also goes through a script run as another process.
enum : Uint16 {
    kClear = 26, kEnter = 32, kTab = 112, kReturn = 113, kHome = 128, kEnd = 129, kUp = 132, kDown = 133,
    kLeft = 134, kRight = 135, kEsc = 144, kBack = 145, kDel = 147,
    kCtl = kModifierControl, kAlt = kModifierAlt, kShift = kModifierShift,
};

struct EditInput : EngineFixture {
    // Returns what KeyDown returns, whether the engine used the key. That is separate from whether
    // the text changed: a backspace in a read-only text is used and changes nothing.
    bool Key(Uint16 code, Uint16 ch, Uint16 mods = 0)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.character = ch;
        k.modifiers = mods;
        return UEditText::KeyDown(engine, k);
    }
    // A press on the left half of the byte at column col of line line.
    SMouseEvent At(Uint32 col, Uint32 line, Uint16 mods = 0)
    {
        SMouseEvent m;
        m.x = Int32(col) * 6 + 1;
        m.y = Int32(line) * 11 + 5;
        m.button = kMouseButtonPrimary;
        m.modifiers = mods;
        return m;
    }
    // Asks the engine where the offset lies instead of computing it, so the point stays right when
    // a line wraps and columns no longer follow from the offset.
    SMouseEvent AtOffset(Uint32 offset, Uint16 mods = 0)
    {
        SPoint p;
        UEditText::OffsetToPoint(engine, offset, p);
        SMouseEvent m;
        m.x = p.x + 1;
        m.y = p.y + 5;
        m.modifiers = mods;
        return m;
    }
    // No move is sent between press and release. Inside a selection a move would start a drag,
    // even one to the same point.
    void Click(Uint32 col, Uint32 line, Uint16 mods = 0)
    {
        UEditText::MouseDown(engine, At(col, line, mods));
        UEditText::MouseUp(engine, At(col, line, mods));
    }
};

// Two lines: "abc def" ended by CR (0..8) and "ghij" (8..12).
TEST_F(EditInput, KeyTable)
{
    struct Case {
        const char* name;
        // a and b are the selection before the key, a2 and b2 the one after it; an equal pair is a
        // caret. With "abc def" and its CR in 0..8, offset 10 is column 2 of the second line, so
        // up leads to 2 and down from 2 leads back to 10.
        Uint32 a, b;
        Uint16 code, ch, mods;
        bool editable, used;
        const char* text;
        Uint32 a2, b2;
    } cases[] = {
        {"typing", 3, 3, 'x', 'x', 0, true, true, "abcx def\rghij", 4, 4},
        {"typing replaces the selection", 1, 3, 'x', 'x', 0, true, true, "ax def\rghij", 2, 2},
        {"alt plays no part in typing", 0, 0, 'q', 'q', kAlt, true, true, "qabc def\rghij", 1, 1},
        {"accented byte", 3, 3, 0, 0x8E, 0, true, false, "abc def\rghij", 3, 3},
        {"byte 127", 3, 3, 0, 127, 0, true, false, "abc def\rghij", 3, 3},
        {"tab", 3, 3, kTab, 9, 0, true, false, "abc def\rghij", 3, 3},
        {"escape", 3, 3, kEsc, 27, 0, true, false, "abc def\rghij", 3, 3},
        {"read-only typing", 3, 3, 'x', 'x', 0, false, false, "abc def\rghij", 3, 3},
        {"return types CR", 3, 3, kReturn, 13, 0, true, true, "abc\r def\rghij", 4, 4},
        {"keypad enter types CR", 3, 3, kEnter, 13, 0, true, true, "abc\r def\rghij", 4, 4},
        {"read-only return", 3, 3, kReturn, 13, 0, false, false, "abc def\rghij", 3, 3},
        {"backspace at 0", 0, 0, kBack, 8, 0, true, true, "abc def\rghij", 0, 0},
        {"backspace", 3, 3, kBack, 8, 0, true, true, "ab def\rghij", 2, 2},
        {"backspace a selection", 1, 5, kBack, 8, 0, true, true, "aef\rghij", 1, 1},
        {"read-only backspace is used", 3, 3, kBack, 8, 0, false, true, "abc def\rghij", 3, 3},
        {"delete at the end", 12, 12, kDel, 127, 0, true, true, "abc def\rghij", 12, 12},
        {"delete", 0, 0, kDel, 127, 0, true, true, "bc def\rghij", 0, 0},
        {"delete a selection", 7, 9, kDel, 127, 0, true, true, "abc defhij", 7, 7},
        {"clear a selection", 1, 3, kClear, 0, 0, true, true, "a def\rghij", 1, 1},
        {"clear a caret", 1, 1, kClear, 0, 0, true, true, "abc def\rghij", 1, 1},
        {"home", 5, 9, kHome, 0, kShift, true, true, "abc def\rghij", 0, 0},
        {"end", 2, 2, kEnd, 0, kShift, false, true, "abc def\rghij", 12, 12},
        {"left", 5, 5, kLeft, 0, 0, true, true, "abc def\rghij", 4, 4},
        {"left at 0", 0, 0, kLeft, 0, 0, true, true, "abc def\rghij", 0, 0},
        {"left collapses", 4, 6, kLeft, 0, 0, true, true, "abc def\rghij", 4, 4},
        {"shift left", 5, 5, kLeft, 0, kShift, true, true, "abc def\rghij", 4, 5},
        {"shift right moves the end", 4, 5, kRight, 0, kShift, true, true, "abc def\rghij", 4, 6},
        {"right collapses to the end", 3, 7, kRight, 0, 0, true, true, "abc def\rghij", 7, 7},
        {"right", 3, 3, kRight, 0, 0, true, true, "abc def\rghij", 4, 4},
        {"up on the first line", 2, 2, kUp, 0, 0, true, true, "abc def\rghij", 0, 0},
        {"up keeps the column", 10, 10, kUp, 0, 0, true, true, "abc def\rghij", 2, 2},
        {"down keeps the column", 2, 2, kDown, 0, 0, true, true, "abc def\rghij", 10, 10},
        {"down on the last line", 9, 9, kDown, 0, 0, true, true, "abc def\rghij", 12, 12},
        {"down past a shorter line's end", 6, 6, kDown, 0, 0, true, true, "abc def\rghij", 12, 12},
        {"up from the end", 12, 12, kUp, 0, 0, true, true, "abc def\rghij", 4, 4},
        {"shift down", 2, 2, kDown, 0, kShift, true, true, "abc def\rghij", 2, 10},
        {"control left", 10, 10, kLeft, 0, kCtl, true, true, "abc def\rghij", 8, 8},
        {"control left at the end", 12, 12, kLeft, 0, kCtl, true, true, "abc def\rghij", 12, 12},
        {"control right ends before the CR", 2, 2, kRight, 0, kCtl, true, true, "abc def\rghij", 7, 7},
        {"control up", 10, 10, kUp, 0, kCtl, true, true, "abc def\rghij", 0, 0},
        {"control down", 2, 2, kDown, 0, kCtl, true, true, "abc def\rghij", 12, 12},
        {"select all", 2, 2, 'a', 'a', kCtl, false, true, "abc def\rghij", 0, 12},
        {"select all upper case", 2, 2, 'A', 'A', kCtl, true, true, "abc def\rghij", 0, 12},
        {"copy read-only", 1, 3, 'c', 'c', kCtl, false, true, "abc def\rghij", 1, 3},
        {"cut", 1, 3, 'x', 'x', kCtl, true, true, "a def\rghij", 1, 1},
        {"cut read-only", 1, 3, 'x', 'x', kCtl, false, false, "abc def\rghij", 1, 3},
        {"paste read-only", 1, 3, 'v', 'v', kCtl, false, false, "abc def\rghij", 1, 3},
        {"other control key", 1, 3, 'q', 'q', kCtl, true, false, "abc def\rghij", 1, 3},
    };
    for (const Case& c : cases) {
        // The text is set up anew for each case, so an edit made by one case cannot shift the
        // offsets of the next.
        Make("abc def\rghij");
        UEditText::SetEditable(engine, c.editable);
        UEditText::SetSelection(engine, c.a, c.b);
        // This check also sends the key, so the text and selection checks have to follow it.
        EXPECT_EQ(Key(c.code, c.ch, c.mods), c.used) << c.name;
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Sel(), std::make_pair(c.a2, c.b2)) << c.name;
    }
}

TEST_F(EditInput, CopyCutAndPaste)
{
    Make("abc def");
    UEditText::SetSelection(engine, 0, 3);
    EXPECT_TRUE(Key('c', 'c', kCtl));
    EXPECT_EQ(Clipboard(), "abc");
    // Another program's text replaces "abc" first. If it is still there afterwards, the copy with
    // a bare caret neither cleared the clipboard nor wrote to it, though the key counts as used.
    UEditText::SetSelection(engine, 4, 4);
    OtherProgramCopies("kept");
    EXPECT_TRUE(Key('c', 'c', kCtl));
    EXPECT_EQ(Clipboard(), "kept") << "an empty selection copies nothing";

    // CR LF comes in as one CR; the caret ends after the paste
    Make("ab");
    UEditText::SetSelection(engine, 1, 1);
    OtherProgramCopies("x\r\ny");
    EXPECT_TRUE(Key('v', 'v', kCtl));
    EXPECT_EQ(Text(), "ax\ryb");
    // The paste goes in at 1 and is three bytes long once CR LF has become CR, so the caret lands
    // at 1 + 3 = 4.
    EXPECT_EQ(Sel(), std::make_pair(4u, 4u));

    // no text on the clipboard: used, nothing changes
    display.OtherProgramOwns(platform::display::Selection::Clipboard, {});
    Make("ab");
    UEditText::SetSelection(engine, 0, 1);
    // The upper-case letter is taken as paste too. The selected "a" has to survive, so the
    // selection may not be deleted before there is text to put in its place.
    EXPECT_TRUE(Key('V', 'V', kCtl));
    EXPECT_EQ(Text(), "ab");
}

// Mac Roman é and • and a CR go out as UTF-8 with LF and come back as
// the same bytes in another engine.
TEST_F(EditInput, ClipboardRoundTripBetweenTwoEngines)
{
    Make("x\x8E\xA5\ry");
    // Offsets count Mac Roman bytes: 1..4 covers \x8E, \xA5 and the CR. These three bytes become
    // six in UTF-8: C3 A9, E2 80 A2 and 0A.
    UEditText::SetSelection(engine, 1, 4);
    EXPECT_TRUE(Key('x', 'x', kCtl));
    EXPECT_EQ(Clipboard(), "\xC3\xA9\xE2\x80\xA2\n");
    SEditText* other = UEditText::New({0, 0, 100, 100}, 0);
    UEditText::SetText(other, "[]", 2);
    UEditText::SetSelection(other, 1, 1);
    // The event is built by hand because Key always sends to the fixture's own engine.
    SKeyEvent k;
    k.keyCode = 'v';
    k.character = 'v';
    k.modifiers = kCtl;
    EXPECT_TRUE(UEditText::KeyDown(other, k));
    EXPECT_EQ(Text(other), "[\x8E\xA5\r]");
    // This engine was made by the test and not by Make, so the test disposes of it itself.
    UEditText::Dispose(other);
    EXPECT_EQ(Text(), "xy");
}

TEST_F(EditInput, MultiClick)
{
    Make("hello world\rsecond line");
    Click(2, 0);
    EXPECT_EQ(Sel(), std::make_pair(2u, 2u));
    // The step has to stay below the double-click time, or the next click would count as a first
    // one.
    Advance(50);
    Click(2, 0);
    EXPECT_EQ(Sel(), std::make_pair(0u, 5u)) << "double: the word";
    Advance(50);
    Click(2, 0);
    EXPECT_EQ(Sel(), std::make_pair(0u, 12u)) << "triple: the line";
    // One past the limit ends the series of clicks, so the next click at the same offset is a
    // single one again.
    Advance(UMouse::GetDoubleClickTime() + 1);
    Click(2, 0);
    EXPECT_EQ(Sel(), std::make_pair(2u, 2u)) << "a slow click inside the selection: the caret at the release";
    Advance(UMouse::GetDoubleClickTime() + 1);
    // The second line starts at 12, after "hello world" and its CR, so column 3 is offset 15.
    Click(3, 1);
    EXPECT_EQ(Sel(), std::make_pair(15u, 15u));
    Advance(50);
    Click(4, 1);
    EXPECT_EQ(Sel(), std::make_pair(16u, 16u)) << "another offset starts again";

    // a shift-click after a double click extends by whole words
    Advance(50);
    Click(4, 1);
    EXPECT_EQ(Sel(), std::make_pair(12u, 18u));
    Advance(UMouse::GetDoubleClickTime() + 1);
    // The double click selected "second", 12..18. Offset 3 lies in "hello", 0..5, so the selection
    // grows back to the start of that word and gives 0..18, not 3..18.
    Click(3, 0, kShift);
    EXPECT_EQ(Sel(), std::make_pair(0u, 18u));
}

TEST_F(EditInput, DragSelectsFromTheAnchor)
{
    Make("hello world\rsecond line");
    UEditText::MouseDown(engine, At(8, 0));
    // Column 2 of the second line is 12 + 2 = 14. The press at 8 is the anchor: it is the start of
    // the selection here and becomes its end once the pointer goes back to 1.
    UEditText::MouseMove(engine, At(2, 1));
    EXPECT_EQ(Sel(), std::make_pair(8u, 14u));
    UEditText::MouseMove(engine, At(1, 0));
    EXPECT_EQ(Sel(), std::make_pair(1u, 8u));
    UEditText::MouseUp(engine, At(1, 0));
    EXPECT_FALSE(engine->tracking);
    UEditText::MouseMove(engine, At(5, 1));
    EXPECT_EQ(Sel(), std::make_pair(1u, 8u)) << "no tracking after the release";
}

TEST_F(EditInput, PressInsideTheSelection)
{
    // a release without a move places the caret at the release point
    Make("hello world");
    UEditText::SetSelection(engine, 0, 5);
    UEditText::MouseDown(engine, At(2, 0));
    // A press inside the selection may be the start of a drag, so the selection stays as it is
    // until a move or the release decides.
    EXPECT_TRUE(engine->dragPending);
    EXPECT_EQ(Sel(), std::make_pair(0u, 5u));
    // The release is one column away from the press, which tells the two points apart: the caret
    // goes to 3, not to 2.
    UEditText::MouseUp(engine, At(3, 0));
    EXPECT_FALSE(engine->dragPending);
    EXPECT_EQ(Sel(), std::make_pair(3u, 3u));

    // any move starts the drag and ends the tracking
    Advance(UMouse::GetDoubleClickTime() + 1);
    UEditText::SetSelection(engine, 0, 5);
    UEditText::MouseDown(engine, At(2, 0));
    // The point is the same as that of the press: the move event itself counts, not the distance.
    UEditText::MouseMove(engine, At(2, 0));
    EXPECT_FALSE(engine->dragPending);
    EXPECT_FALSE(engine->tracking);
    // Tracking has ended, so this release must not place a caret at 4 as the one above did at 3.
    UEditText::MouseUp(engine, At(4, 0));
    EXPECT_EQ(Sel(), std::make_pair(0u, 5u));
}

TEST_F(EditInput, PressOnAnEmptyTextDoesNothing)
{
    Make("");
    UEditText::MouseDown(engine, At(2, 0));
    EXPECT_FALSE(engine->tracking);
}

TEST_F(EditInput, WebLinks)
{
    struct Case {
        const char* text;
        bool web;
    } cases[] = {
        {"http://example.com/a?b=c", true}, {"HTTPS://Example.COM", true}, {"hTtP://x", true},
        {"http://", false},                {"https:/x", false},           {"mailto:a@example.com", false},
        {"file:///etc/passwd", false},     {"/etc/passwd", false},        {"C:\\autoexec.bat", false},
        {"ftp://example.com", false},      {"http://a b", false},         {"http://x\x8E", false},
        {"http://x\r", false},             {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UEditText::IsWebLink(reinterpret_cast<const Uint8*>(c.text), Uint32(std::strlen(c.text))), c.web)
            << c.text;
}

// A control-click hands the selected web link to xdg-open (here a script
// that writes down its arguments) and nothing else.
TEST_F(EditInput, ControlClickOpensOnlyWebLinks)
{
    TempFolder folder;
    const std::string log = folder.path + "/opened";
    const std::string script = folder.path + "/xdg-open";
    {
        // The inner block closes the stream, so the script is complete on disk before it is made
        // executable and run.
        std::ofstream out(script);
        // Each argument gets its own line in the log, so a link passed on in two pieces would show
        // as two lines.
        out << "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\" >> '" << log << "'; done\n";
    }
    ::chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string before PATH is changed, since getenv's pointer may not outlive setenv.
    // It is null when PATH is not set.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (folder.path + ":" + saved).c_str(), 1);

    // Reads the whole log again at each call. Before the script has run there is no log and the
    // result is empty, which is what the wait below tests for.
    auto opened = [&] {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    Make("see mailto:a@b.c and http://example.com/x now");
    // The clicks that must open nothing come before the good one: a mail link, a plain word, and a
    // point in the mail link while the web link at 21..41 is selected.
    UEditText::SetSelection(engine, 4, 16); // the mail link
    UEditText::MouseDown(engine, AtOffset(6, kCtl));
    UEditText::SetSelection(engine, 0, 3); // a plain word
    UEditText::MouseDown(engine, AtOffset(1, kCtl));
    UEditText::SetSelection(engine, 21, 41); // the web link, wrapped over two lines
    UEditText::MouseDown(engine, AtOffset(10, kCtl)); // outside the selection
    UEditText::MouseDown(engine, AtOffset(38, kCtl));
    // The script runs as a process of its own, so its log appears some time after the press has
    // returned.
    EXPECT_TRUE(PumpUntil([&] { return !opened().empty(); }));
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(opened(), "http://example.com/x\n");
    // A control-click leaves the selection alone and starts no tracking, unlike a plain press.
    EXPECT_EQ(Sel(), std::make_pair(21u, 41u));
    EXPECT_FALSE(engine->tracking);
}

} // namespace

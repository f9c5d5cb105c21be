// The clipboard on the off-screen display, and its text conversions.
#include "DisplayFixture.h"

#include "framework/ui/UClipboard.h"
#include "framework/ui/UClipboardText.h"

#include <optional>
#include <string>

namespace {

using platform::display::Selection;
using platform::display::SelectionText;

// Checks the text conversions on their own first, then the clipboard over the off-screen display,
// where the test also plays the other program. Inside the application text is Mac Roman with CR
// line ends; on the desktop it is UTF-8 or Latin-1 with LF. SetData and GetData cross that border
// in opposite directions. Read copies the handle GetData returns and then disposes of it, so a
// handle can be read only once; a null handle gives an empty string.
std::string Read(SHandle h)
{
    std::string s;
    if (h) {
        s.assign(reinterpret_cast<const char*>(UMemory::Lock(h)), UMemory::GetHandleSize(h));
        UMemory::Unlock(h);
        UMemory::DisposeHandle(h);
    }
    return s;
}

TEST(ClipboardTextTest, Incoming)
{
    // CR LF becomes one CR, not two. A character without a Mac Roman form gives a single "?"
    // however many bytes it takes: the three bytes E4 B8 80 give one. The literal after \xFF is
    // split because the b would otherwise be read as another hex digit, and the NUL case passes
    // its length so the bytes after the NUL are kept.
    struct SCase {
        const char* name;
        SelectionText::Encoding encoding;
        std::string bytes, want;
    } cases[] = {
        {"CR LF", SelectionText::Encoding::UTF8, "a\r\nb", "a\rb"},
        {"lone LF keeps lines apart", SelectionText::Encoding::UTF8, "a\nb\n", "a\rb\r"},
        {"lone CR", SelectionText::Encoding::UTF8, "a\rb", "a\rb"},
        {"accents", SelectionText::Encoding::UTF8, "caf\xC3\xA9 \xE2\x80\xA2", "caf\x8E \xA5"},
        {"no Mac Roman", SelectionText::Encoding::UTF8, "\xE4\xB8\x80!", "?!"},
        {"malformed", SelectionText::Encoding::UTF8, "a\xFF" "b", "a?b"},
        {"Latin-1", SelectionText::Encoding::Latin1, "caf\xE9\n\xBD", "caf\x8E\r?"},
        {"up to the first NUL", SelectionText::Encoding::UTF8, std::string("ab\0cd", 5), "ab"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(UClipboardText::FromDesktop({c.encoding, c.bytes}), c.want) << c.name;
}

TEST(ClipboardTextTest, Outgoing)
{
    EXPECT_EQ(UClipboardText::ToUTF8("a\rb"), "a\nb");
    EXPECT_EQ(UClipboardText::ToUTF8("caf\x8E \xA5"), "caf\xC3\xA9 \xE2\x80\xA2");
    // The bullet (A5) exists in UTF-8 but not in Latin-1, so here it becomes "?", while the
    // accented letter survives as E9.
    EXPECT_EQ(UClipboardText::ToLatin1("caf\x8E \xA5\r"), "caf\xE9 ?\n");
}

struct ClipboardTest : DisplayFixture {};

TEST_F(ClipboardTest, OnlyTextPlain)
{
    struct SCase {
        const char* type;
        Uint32 format;
    } cases[] = {{"text/plain", 1}, {"TEXT/PLAIN", 0}, {"text/plain; charset=utf-8", 0}, {"text/html", 0}, {"", 0}};
    // Only the exact spelling gives format 1; other letter case or an added charset gives 0.
    for (const SCase& c : cases)
        EXPECT_EQ(UClipboard::GetFormat(c.type, Uint32(std::strlen(c.type))), c.format) << c.type;
    UClipboard::SetData("text/html", "x", 1);
    // Data of an unsupported type must not claim the selection, which would take it from its
    // present owner for nothing.
    EXPECT_FALSE(display.OwnsSelection(Selection::Clipboard));
    EXPECT_EQ(UClipboard::GetData("text/html"), nullptr);
}

TEST_F(ClipboardTest, OursAndAnotherProgramsText)
{
    UClipboard::SetData("text/plain", "a\rb", 3);
    EXPECT_TRUE(display.OwnsSelection(Selection::Clipboard));
    auto own = display.ReadSelection(Selection::Clipboard, 0);
    ASSERT_TRUE(own);
    // The desktop sees LF, while our own GetData below gives back the CR that was stored.
    EXPECT_EQ(own->bytes, "a\nb");
    EXPECT_EQ(Read(UClipboard::GetData("text/plain")), "a\rb");

    display.OtherProgramOwns(Selection::Clipboard, {SelectionText::Encoding::UTF8, "x\r\ny\n\xC3\xBC"});
    EXPECT_FALSE(display.OwnsSelection(Selection::Clipboard));
    // Once another program owns the selection, its text replaces ours: both kinds of line end
    // become CR, and the two bytes C3 BC become the single Mac Roman byte 9F.
    EXPECT_EQ(Read(UClipboard::GetData("text/plain")), "x\ry\r\x9F");
}

TEST_F(ClipboardTest, AnotherProgramGetsOurTextInTheTargetItAsks)
{
    UClipboard::SetData("text/plain", "caf\x8E", 4);
    struct Case {
        const char* target;
        std::optional<std::string> answer;
    } cases[] = {
        {"UTF8_STRING", "caf\xC3\xA9"}, {"TEXT", "caf\xC3\xA9"},           {"STRING", "caf\xE9"},
        {"TARGETS", "TARGETS\nUTF8_STRING\nSTRING\nTEXT\n"}, {"image/png", std::nullopt},
    };
    // The same four stored bytes are encoded for the target asked: 8E goes out as C3 A9 for
    // UTF8_STRING and TEXT but as E9 for STRING. TARGETS lists what is on offer, and an unknown
    // target gets no answer, which differs from an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(display.OtherProgramConverts(Selection::Clipboard, c.target), c.answer) << c.target;
    // Not ours: nothing, whatever is asked.
    EXPECT_FALSE(display.OtherProgramConverts(Selection::Primary, "UTF8_STRING"));
    // Losing the selection ends all answers, even the list of targets.
    display.OtherProgramOwns(Selection::Clipboard, {SelectionText::Encoding::UTF8, "x"});
    EXPECT_FALSE(display.OtherProgramConverts(Selection::Clipboard, "TARGETS"));
}

TEST_F(ClipboardTest, AnEmptyClipboardGivesNothing)
{
    EXPECT_EQ(UClipboard::GetData("text/plain"), nullptr);
}

} // namespace

// The text engine's operations: selection, text replacement, edits and
// their redraw bands, moving text, height, activity, blink and fonts.
#include "EngineFixture.h"

#include "framework/base/UError.h"

#include <vector>

using namespace enginetest;

namespace {

// Calls the text engine's operations directly and checks the text, the selection, the line table
// and the rectangles asked to be redrawn. Most tests set up a text with Make, clear the recorded
// rectangles just before the step of interest, and then compare what that step added. Offsets and
// lengths beyond the text are tried on purpose, as are nil engines. The last test makes edits fail
// halfway, through a font that throws or through limits on the handles, and checks that the engine
// is back in its earlier state.
struct EditOps : EngineFixture {};

TEST_F(EditOps, SetSelectionOrdersAndCuts)
{
    struct Case {
        // Ends given in the wrong order are swapped and both are cut to the text's length of 20,
        // so 50..60 becomes a caret at 20.
        Uint32 a, b, start, end;
    } cases[] = {
        {0, 0xFFFFFFFF, 0, 20}, {7, 3, 3, 7}, {50, 60, 20, 20}, {0xFFFFFFFF, 0xFFFFFFFF, 20, 20}, {4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        Make("abcdefghijklmnopqrst");
        UEditText::SetSelection(engine, c.a, c.b);
        EXPECT_EQ(Sel(), std::make_pair(c.start, c.end)) << c.a << " " << c.b;
    }
    refreshed.clear();
    // The last case left 4..4 selected, so this sets what is already there. That case has to stay
    // last in the table for this check to hold.
    UEditText::SetSelection(engine, 4, 4);
    EXPECT_TRUE(refreshed.empty()) << "the same selection again redraws nothing";
}

TEST_F(EditOps, SetTextKeepsWhatFitsAndRedraws)
{
    Make("");
    UEditText::SetText(engine, nullptr, 0);
    EXPECT_TRUE(refreshed.empty()) << "empty on empty";

    Make("0123456789abcdef");
    UEditText::SetSelection(engine, 3, 5);
    refreshed.clear();
    UEditText::SetText(engine, "0123456789", 10);
    // The old selection ends within the ten new bytes and is kept. With four bytes, below, 2..9 is
    // cut to 2..4.
    EXPECT_EQ(Sel(), std::make_pair(3u, 5u));
    EXPECT_EQ(Refreshed(), engine->textRect);

    UEditText::SetSelection(engine, 2, 9);
    UEditText::SetText(engine, "0123", 4);
    EXPECT_EQ(Sel(), std::make_pair(2u, 4u));

    refreshed.clear();
    // A null pointer is fine with a length of 0: it empties the text and, unlike on an empty text,
    // redraws the whole rectangle.
    UEditText::SetText(engine, nullptr, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
    EXPECT_EQ(Refreshed(), engine->textRect);
}

TEST_F(EditOps, TextHandleAdoptedAndDetached)
{
    Make("abc");
    UEditText::SetSelection(engine, 1, 3);
    // The engine takes the handle over, so the test does not dispose of it. The selection 1..3 is
    // cut to the two new bytes.
    UEditText::SetTextHandle(engine, UMemory::NewHandleCopy("xy", 2));
    EXPECT_EQ(Text(), "xy");
    EXPECT_EQ(Sel(), std::make_pair(1u, 2u));
    // A nil handle is refused before the text is touched; the detach below still yields the two
    // bytes.
    EXPECT_THROW(UEditText::SetTextHandle(engine, nullptr), SError);

    // Detaching hands the text to the caller, who then has to dispose of it. The engine is left
    // empty but usable, as the insert afterwards shows.
    SHandle h = UEditText::DetachTextHandle(engine);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(UMemory::GetHandleSize(h), 2u);
    UMemory::DisposeHandle(h);
    EXPECT_TRUE(UEditText::IsEmpty(engine));
    EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
    UEditText::InsertText(engine, 0, "new", 3, true);
    EXPECT_EQ(Text(), "new");
}

TEST_F(EditOps, ReadingRanges)
{
    Make("hello world");
    char buf[8];
    // The result is the number of bytes copied. The strings are built with that count, so the
    // checks don't rely on a terminator in the buffer.
    EXPECT_EQ(UEditText::GetText(engine, buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(UEditText::GetTextRange(engine, 6, 100, buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    // The smallest of the three bounds wins: 100 asked for, 9 left in the text, room for 3.
    EXPECT_EQ(UEditText::GetTextRange(engine, 2, 100, buf, 3), 3u);
    // An offset equal to the text's length already fails; it does not give an empty range.
    EXPECT_THROW(UEditText::GetTextRange(engine, 11, 1, buf, sizeof buf), SError);
    EXPECT_EQ(UEditText::GetText(nullptr, buf, 5), 0u);
    EXPECT_EQ(UEditText::GetTextRange(nullptr, 0, 5, buf, 5), 0u);
    // The two copying calls answer 0 for a nil engine, but asking for the length fails.
    EXPECT_THROW(UEditText::GetTextLength(nullptr), SError);
}

TEST_F(EditOps, InsertWithAndWithoutCaret)
{
    Make("abcdef");
    UEditText::SetSelection(engine, 3, 5);
    // The selection is not moved along with the text: 3..5 covered "de" and covers "bc"
    // afterwards.
    UEditText::InsertText(engine, 1, "XY", 2, false);
    EXPECT_EQ(Text(), "aXYbcdef");
    EXPECT_EQ(Sel(), std::make_pair(3u, 5u)) << "the offsets stay as they were";
    // The largest offset is cut to the text's end, so this appends at 8 and the caret follows at
    // 9.
    UEditText::InsertText(engine, 0xFFFFFFFF, "!", 1, true);
    EXPECT_EQ(Text(), "aXYbcdef!");
    EXPECT_EQ(Sel(), std::make_pair(9u, 9u));
    // The caret goes behind the new bytes: 1 + 1 = 2.
    UEditText::ReplaceText(engine, 1, 2, "-", 1, true);
    EXPECT_EQ(Text(), "a-bcdef!");
    EXPECT_EQ(Sel(), std::make_pair(2u, 2u));
    UEditText::SetSelection(engine, 6, 8);
    // From 4 there are four bytes left, so the length of 100 is cut to 4. Both ends of the
    // selection 6..8 then lie beyond the text and move to 4.
    UEditText::DeleteText(engine, 4, 100, false);
    EXPECT_EQ(Text(), "a-bc");
    EXPECT_EQ(Sel(), std::make_pair(4u, 4u)) << "cut to the text";
}

// An edit redraws the band of lines it changed, down to the lines that
// went away.
TEST_F(EditOps, EditRedrawsTheChangedBand)
{
    Make("line one\rline two\rline three", {0, 0, 200, 200});
    // With the lines laid out beforehand, the rectangle checked is the edit's own band and not
    // that of a first lay-out.
    UEditText::EnsureLayout(engine);
    // Offset 9 is the start of the second line, after "line one" and its CR. The lines above and
    // below keep their places, so just 11..22 is redrawn.
    UEditText::InsertText(engine, 9, "new ", 4, false);
    EXPECT_EQ(Refreshed(), (SRect{0, 11, 200, 22}));

    refreshed.clear();
    UEditText::DeleteText(engine, 12, 100, false); // the last two lines' bytes
    EXPECT_EQ(Text(), "line one\rnew");
    // The second line got shorter and the third is gone. Its old place, 22..33, has to be redrawn
    // too, or its glyphs would stay on the screen.
    EXPECT_EQ(Refreshed(), (SRect{0, 11, 200, 33}));
}

TEST_F(EditOps, MoveText)
{
    struct Case {
        // target is an offset in the text before the move; result is where the run starts after
        // it. Moving "cde" from 2 to 7 takes three bytes out ahead of the target, so the run
        // starts at 7 - 3 = 4. A move to a lower offset needs no such correction.
        Uint32 offset, length, target, result;
        const char* text;
    } cases[] = {
        {2, 3, 3, 2, "abcdefgh"},  // inside the run
        {2, 3, 5, 2, "abcdefgh"},  // just after it
        {2, 3, 2, 2, "abcdefgh"},  // onto itself
        {2, 3, 7, 4, "abfgcdeh"},  // after: target - length
        {5, 2, 0, 0, "fgabcdeh"},  // before
        {6, 9, 1, 1, "aghbcdef"},  // length cut to the end
        {3, 0, 1, 1, "abcdefgh"},  // nothing to move
    };
    for (const Case& c : cases) {
        Make("abcdefgh");
        EXPECT_EQ(UEditText::MoveText(engine, c.offset, c.length, c.target, false), c.result) << c.offset;
        EXPECT_EQ(Text(), c.text) << c.offset << " " << c.target;
    }
}

TEST_F(EditOps, TextHeight)
{
    Make("", {0, 0, 100, 100}, 2);
    EXPECT_EQ(UEditText::GetTextHeight(engine), 15u); // one line of 11, twice the margin
    UEditText::SetText(engine, "a\rb\r", 4);
    // The CR at the end opens a third, empty line that counts as well: 3 x 11 + 2 x 2 = 37.
    EXPECT_EQ(UEditText::GetTextHeight(engine), 37u);
    EXPECT_EQ(UEditText::GetTextHeight(nullptr), 0u);
}

TEST_F(EditOps, ActivityAndBlink)
{
    Make("abc");
    UEditText::SetSelection(engine, 1, 1);
    ASSERT_TRUE(engine->active);
    refreshed.clear();
    // The result tells whether the state changed; setting the same state again returns false and
    // redraws nothing.
    EXPECT_FALSE(UEditText::SetActive(engine, true));
    EXPECT_TRUE(refreshed.empty());

    EXPECT_TRUE(UEditText::SetActive(engine, false));
    EXPECT_EQ(Refreshed(), (SRect{6, 0, 7, 11})) << "the caret's place";
    refreshed.clear();
    UEditText::Blink(engine);
    EXPECT_TRUE(refreshed.empty()) << "inactive";

    UEditText::SetActive(engine, true);
    // The caret's phase is read and not assumed. One blink has to flip it and a second one has to
    // bring it back.
    const bool shown = engine->caretShown;
    refreshed.clear();
    UEditText::Blink(engine);
    EXPECT_NE(engine->caretShown, shown);
    EXPECT_EQ(Refreshed(), (SRect{6, 0, 7, 11}));
    UEditText::Blink(engine);
    EXPECT_EQ(engine->caretShown, shown);

    UEditText::SetSelection(engine, 0, 2);
    refreshed.clear();
    UEditText::Blink(engine);
    EXPECT_TRUE(refreshed.empty()) << "a selection";
    UEditText::SetSelection(engine, 1, 1);
    // Making the text read-only hides the caret at once, without waiting for a blink.
    UEditText::SetEditable(engine, false);
    EXPECT_FALSE(engine->caretShown);
    refreshed.clear();
    UEditText::Blink(engine);
    EXPECT_TRUE(refreshed.empty()) << "read-only";
}

TEST_F(EditOps, CaretRectOnlyForACaret)
{
    Make("abc\rde");
    UEditText::SetSelection(engine, 5, 5);
    SRect r{};
    EXPECT_TRUE(UEditText::GetCaretRect(engine, r));
    // Offset 5 is one byte into the second line: 6 to the right and 11 down, and the caret is one
    // pixel wide.
    EXPECT_EQ(r, (SRect{6, 11, 7, 22}));
    UEditText::SetSelection(engine, 1, 2);
    // On false the rectangle must keep the caller's values, which are chosen here so that any
    // write would show.
    SRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(UEditText::GetCaretRect(engine, untouched));
    EXPECT_EQ(untouched, (SRect{1, 2, 3, 4}));
}

// Giving the engine its own font again only redraws (a dispose first
// would free what it then keeps); size and colour on an engine without a
// font work on a copy of the default font.
TEST_F(EditOps, Fonts)
{
    Make("abc");
    SFontDesc* f = UFont::New(kFontDefault, 9, 0);
    UEditText::SetFont(engine, f);
    refreshed.clear();
    UEditText::SetFont(engine, f);
    EXPECT_EQ(UEditText::GetFont(engine), f);
    EXPECT_EQ(Refreshed(), engine->textRect);
    UEditText::SetFontByValues(engine, kFontFixed, 12, kFontBold);
    ASSERT_NE(UEditText::GetFont(engine), nullptr);
    EXPECT_EQ(UEditText::GetFont(engine)->size, 12);

    Make("abc");
    // Taken by value, since the pointer leads to the shared default font and would show a change
    // on both sides of the comparison.
    const SFontDesc before = *UFont::GetDefault();
    UEditText::SetFontSize(engine, 14);
    ASSERT_NE(engine->font, nullptr);
    EXPECT_EQ(engine->font->size, 14);
    // The engine's copy has to be unlocked, so that it can be changed while the shared default
    // stays as it was.
    EXPECT_FALSE(engine->font->locked);
    EXPECT_EQ(UFont::GetDefault()->size, before.size);

    Make("abc");
    const SColor red{0xFFFF, 0, 0};
    refreshed.clear();
    UEditText::SetTextColor(engine, red);
    ASSERT_NE(engine->font, nullptr);
    EXPECT_EQ(engine->font->color[0], 0xFFFF);
    EXPECT_EQ(UFont::GetDefault()->color[0], before.color[0]);
    EXPECT_EQ(Refreshed(), engine->textRect);
}

// Operations on the text or selection fail with an error on a nil engine, while drawing and
// disposing of one quietly do nothing.
TEST_F(EditOps, NilEngineFails)
{
    EXPECT_THROW(UEditText::SetSelection(nullptr, 0, 0), SError);
    EXPECT_THROW(UEditText::InsertText(nullptr, 0, "a", 1, true), SError);
    EXPECT_THROW(UEditText::KeyDown(nullptr, SKeyEvent{}), SError);
    EXPECT_NO_THROW(UEditText::Draw(nullptr, UGraphics::GetScreenContext(), {0, 0, 10, 10}));
    EXPECT_NO_THROW(UEditText::Dispose(nullptr));
}

// A font that cannot measure the byte it is told, so an edit that brings the
// byte fails inside the layout after the text handle already took the change
// (a measuring context asks its font for each byte once: each case has its
// own byte).
char32_t gFailing = 0; // the byte measuring fails on
struct FailingFont : platform::graphics::FixedFont {
    using FixedFont::FixedFont;
    std::int32_t Advance(char32_t c) override
    {
        // Setting gFailing to 0 turns the failure off, because none of the texts used here holds a
        // zero byte.
        if (c == gFailing)
            Fail(kErrorClassGeneral, kErrorNilArgument);
        return FixedFont::Advance(c);
    }
};

struct FailingProvider : platform::graphics::FontProvider {
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        return std::make_shared<FailingFont>(spec, platform::graphics::FixedFont::Metrics{});
    }
};

// Returns a copy, so a table read before an edit can be compared with one read after it, even if
// the handle has moved. The table holds one entry more than there are lines, and that last one is
// compared too.
std::vector<Uint32> Lines(SEditText* e)
{
    StHandleLocker table(e->lineStarts);
    const Uint32* entries = reinterpret_cast<const Uint32*>(table.Data());
    return std::vector<Uint32>(entries, entries + e->lineCount + 1);
}

// An edit that fails in the layout, at the text's limit or when the line
// table cannot grow leaves the text, its lines and the selection as they
// were, with no lay-out of the whole text pending; once the cause is gone
// the same edit gives the lines a full lay-out gives.
TEST_F(EditOps, FailedEditLeavesTextAndLinesAsTheyWere)
{
    // Installed before Make, so the engine set up there measures with the failing font.
    platform::graphics::SetFontProvider(std::make_shared<FailingProvider>());
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789\rsecond line of the text\r\x01third";
    const std::string many(200, '\r');
    // TableFull: the table cut to the entries it holds, with no room to grow
    enum class Cause { Font, TextLimit, TableLimit, TableFull };
    enum class Op { Insert, Replace, Delete };
    // Each case pairs one cause of failure with one edit. The table cases are about the line table
    // and not the text: 200 CRs need 200 more entries, and even a delete may need room in the
    // table while lines are laid out again.
    const struct Case {
        const char* name;
        Cause cause;
        Op op;
        Uint32 offset, length;
        std::string data;
    } cases[] = {
        {"insert measured", Cause::Font, Op::Insert, 3, 0, "x\x02y"},
        {"replace measured", Cause::Font, Op::Replace, 0, 20, "\x03"},
        {"insert past the limit", Cause::TextLimit, Op::Insert, 0xFFFFFFFF, 0, "\rone more line"},
        {"replace past the limit", Cause::TextLimit, Op::Replace, 5, 2, "longer than two"},
        {"insert of many lines", Cause::TableLimit, Op::Insert, 10, 0, many},
        {"delete inside a line", Cause::TableFull, Op::Delete, 40, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFailing = 0;
        Make(text);
        UEditText::EnsureLayout(engine);
        UEditText::SetSelection(engine, 4, 9);
        const std::vector<Uint32> lines = Lines(engine);
        // The byte to fail on is the middle one of the inserted data: index 1 of the three bytes
        // "x\x02y", index 0 of a single byte.
        if (c.cause == Cause::Font)
            gFailing = char32_t(Uint8(c.data[c.data.size() / 2]));
        else if (c.cause == Cause::TextLimit)
            UEditText::SetTextLimit(engine, Uint32(text.size()) + 4);
        else if (c.cause == Cause::TableLimit)
            UMemory::SetHandleLimit(engine->lineStarts, UMemory::GetHandleSize(engine->lineStarts));
        else {
            // An entry is four bytes. Cutting the handle to the entries in use removes the spare
            // room that could otherwise let the edit through.
            const Int32 used = Int32(lines.size() * 4);
            UMemory::SetHandleSize(engine->lineStarts, used);
            UMemory::SetHandleLimit(engine->lineStarts, used);
        }
        // Kept as one function because the same edit runs twice, first to fail and then to
        // succeed. The caret is not moved, so the selection can be compared.
        auto edit = [&] {
            if (c.op == Op::Insert)
                UEditText::InsertText(engine, c.offset, c.data.data(), Uint32(c.data.size()), false);
            else if (c.op == Op::Replace)
                UEditText::ReplaceText(engine, c.offset, c.length, c.data.data(), Uint32(c.data.size()), false);
            else
                UEditText::DeleteText(engine, c.offset, c.length, false);
        };
        EXPECT_THROW(edit(), SError);
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(engine->textLength, text.size());
        EXPECT_EQ(Sel(), std::make_pair(4u, 9u));
        EXPECT_TRUE(engine->linesValid) << "no lay-out of the whole text pending";
        // Comparing whole tables also catches a changed line count, as the vectors would differ in
        // length.
        EXPECT_EQ(Lines(engine), lines);

        // All three causes are lifted, whichever applied. A text limit of 0 means no limit: the
        // edits refused at four bytes over the text now go through.
        gFailing = 0;
        UEditText::SetTextLimit(engine, 0);
        UMemory::SetHandleLimit(engine->lineStarts, 0xFFFFFFFF);
        edit();
        const std::vector<Uint32> after = Lines(engine);
        // Marking the lines invalid forces a lay-out from the start. The table the edit left was
        // copied first, so the two ways of getting it can be compared.
        engine->linesValid = false;
        UEditText::EnsureLayout(engine);
        EXPECT_EQ(after, Lines(engine)) << "the edit then lays out as a full lay-out does";
    }
}

} // namespace

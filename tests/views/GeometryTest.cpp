/*
 * Checks how the edit engine maps text offsets to pixels and back, and which areas it redraws when
 * the selection or a caret changes. Make puts text straight into a new engine's handle and lays it
 * out; the tests then call the geometry functions or set engine fields by hand to reach a given
 * state. Expected numbers follow from 6 pixels a byte and 11 a line, starting at (10, 20). Redraw
 * areas come back either through a rectangle argument or through a refresh procedure that appends
 * to a shared list, which has to be cleared before each check.
 */
#include "LayoutFixture.h"

using namespace layouttest;

namespace {

// An engine at (10, 20), 24 pixels wide (four bytes of 6), lines 11 high.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override { UseFont(); }
    void TearDown() override
    {
        UEditText::Dispose(engine);
        platform::graphics::SetFontProvider(nullptr);
    }
    // Overwrites the engine pointer without disposing the old engine, so a test that calls this in
    // a loop disposes first.
    void Make(const std::string& text)
    {
        engine = UEditText::New({10, 20, 34, 120}, 0);
        UMemory::SetHandleData(engine->textH, text.data(), Int32(text.size()));
        // The text went in behind the engine's back, so the line table is built here for tests
        // that read engine fields or call functions directly.
        UEditText::EnsureLayout(engine);
    }
    SEditText* engine = nullptr;
};

TEST_F(Geometry, OffsetToPointAndBack)
{
    struct Case {
        const char* what;
        std::string text;
        Uint32 offset;
        SPoint point;
    } cases[] = {
        {"empty text", "", 3, {10, 20}},
        {"a byte in the first line", "ab cd\r", 1, {16, 20}},
        {"the start of a wrapped line", "ab cdef", 3, {10, 31}},
        {"the end of a CR-ended text", "ab\r", 3, {10, 31}},
        {"past the end", "abc", 9, {28, 20}},
    };
    for (const Case& c : cases) {
        UEditText::Dispose(engine);
        Make(c.text);
        SPoint p;
        UEditText::OffsetToPoint(engine, c.offset, p);
        EXPECT_EQ(p, c.point) << c.what;
    }

    // A point goes to the nearer edge of a byte: x = 14 is 4 pixels into a 6-pixel byte, so offset
    // 1. Past a line's end the answer must stay on that line: in "ab cdef" offset 3 already
    // belongs to the next line, so 2 is given. A cut word has no white space to stop before, so
    // "abcdef" gives 4.
    struct Hit {
        const char* what;
        std::string text;
        SPoint point;
        Uint32 offset;
    } hits[] = {
        {"empty text", "", {50, 50}, 0},
        {"left half of a byte", "abc", {12, 22}, 0},
        {"right half of a byte", "abc", {14, 22}, 1},
        {"above the text", "abc\rdef", {17, 0}, 1},
        {"below the last line", "abc\rdef", {17, 99}, 5},
        {"left of the text", "abc\rdef", {0, 33}, 4},
        {"past the end of a CR-ended line", "ab\rcd", {33, 22}, 2},
        {"past the end of a wrapped line", "ab cdef", {33, 22}, 2},
        {"past the end of the last line", "ab\rcd", {33, 33}, 5},
        {"past an empty line", "\r\rx", {30, 32}, 1},
        {"past the end of a cut word", "abcdef", {33, 22}, 4},
    };
    for (const Hit& h : hits) {
        UEditText::Dispose(engine);
        Make(h.text);
        EXPECT_EQ(UEditText::PointToOffset(engine, h.point), h.offset) << h.what;
    }
}

TEST_F(Geometry, RightAlignedFontHitsWhereItDraws)
{
    Make("ab\rcd ");
    // The font is replaced after the lay-out; the checks below still count 6 pixels a byte and 11
    // a line, so only the alignment differs.
    engine->font = UFont::New(SFontFace(kFontDefault), 10, 0);
    UFont::SetAttribute(engine->font, kJustRight);
    SPoint p;
    UEditText::OffsetToPoint(engine, 0, p);
    EXPECT_EQ(p, (SPoint{22, 20})); // 24 - 12 from the left edge
    EXPECT_EQ(UEditText::PointToOffset(engine, {20, 22}), 0u);
    // 29 is 7 pixels right of the text's start at 22, nearest to the edge after the first byte.
    EXPECT_EQ(UEditText::PointToOffset(engine, {29, 22}), 1u);
    UEditText::OffsetToPoint(engine, 3, p); // trailing white space does not count
    EXPECT_EQ(p, (SPoint{22, 31}));
}

TEST_F(Geometry, SelectionRegion)
{
    Make("abc\rdef\rghi\r");
    struct Case {
        Uint32 a, b;
        SRect bounds;
        SRect rangeBounds;
    } cases[] = {
        {2, 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 3, {16, 20, 28, 31}, {16, 20, 28, 31}},
        {3, 1, {16, 20, 28, 31}, {16, 20, 28, 31}},
        // ending at the next line's start: no last-line part
        {1, 4, {16, 20, 34, 31}, {16, 20, 34, 31}},
        {1, 9, {10, 20, 34, 53}, {10, 20, 34, 53}},
        {1, 8, {10, 20, 34, 42}, {10, 20, 34, 42}},
        {1, 99, {10, 20, 34, 53}, {10, 20, 34, 53}}, // the end: the empty last line's start
    };
    for (const Case& c : cases) {
        SRegion r = URegion::New();
        UEditText::RangeToRegion(engine, c.a, c.b, r);
        SRect b{};
        // b stays all zero for an empty region, which is what the empty range expects.
        if (!URegion::IsEmpty(r))
            URegion::GetBounds(r, b);
        EXPECT_EQ(b, c.bounds) << c.a << ".." << c.b;
        URegion::Dispose(r);
        UEditText::GetRangeBounds(engine, c.a, c.b, b);
        EXPECT_EQ(b, c.rangeBounds) << c.a << ".." << c.b;
    }
}

// While active, only the difference is redrawn: going from 0..1 to 0..2 touches byte 1 alone, x 16
// to 22. A caret is one pixel wide, and the old one counts only if it was shown: moving it from 0
// to 2 gives 10 to 23, but 22 to 23 if it was hidden.
TEST_F(Geometry, ChangeSelectionRedrawsWhatChanged)
{
    struct Case {
        const char* what;
        bool active, editable, caretShown;
        Uint32 oS, oE, a, b;
        bool result;
        SRect refresh;
    } cases[] = {
        {"unchanged", true, true, false, 1, 2, 2, 1, false, {0, 0, 0, 0}},
        {"extended by one byte while active", true, true, false, 0, 1, 0, 2, true, {16, 20, 22, 31}},
        {"extended while inactive: both ranges", false, true, false, 0, 1, 0, 2, true, {10, 20, 22, 31}},
        {"disjoint ranges while active", true, true, false, 0, 1, 2, 3, true, {10, 20, 28, 31}},
        {"caret to range", true, true, true, 1, 1, 1, 3, true, {16, 20, 28, 31}},
        {"shown caret moved", true, true, true, 0, 0, 2, 2, true, {10, 20, 23, 31}},
        {"hidden caret moved, editable", true, true, false, 0, 0, 2, 2, true, {22, 20, 23, 31}},
        {"hidden caret moved, read-only", true, false, false, 0, 0, 2, 2, true, {0, 0, 0, 0}},
        {"shown caret moved, read-only", true, false, true, 0, 0, 2, 2, true, {10, 20, 11, 31}},
        {"range to caret", true, true, false, 0, 2, 5, 5, true, {10, 20, 22, 42}},
        {"cut to the text", true, true, false, 0, 0, 99, 99, true, {10, 42, 11, 53}},
    };
    for (const Case& c : cases) {
        UEditText::Dispose(engine);
        Make("abc\rdef\r");
        engine->active = c.active;
        engine->editable = c.editable;
        engine->selStart = c.oS;
        engine->selEnd = c.oE;
        engine->caretShown = c.caretShown;
        // Starts as a non-empty rectangle, so the cases that expect an empty one fail if
        // ChangeSelection leaves it untouched.
        SRect r{1, 1, 1, 1};
        EXPECT_EQ(UEditText::ChangeSelection(engine, c.a, c.b, &r), c.result) << c.what;
        EXPECT_EQ(r, c.refresh) << c.what;
        EXPECT_LE(engine->selStart, engine->selEnd) << c.what;
        EXPECT_LE(engine->selEnd, engine->textLength) << c.what;
    }
}

// Only white space divides words here: the comma stays inside "ab,c", and a run of spaces is a
// range of its own. At the text's end the range is empty.
TEST_F(Geometry, WordRanges)
{
    Make("ab,c   d");
    struct Case {
        Uint32 offset, start, end;
    } cases[] = {{1, 0, 4}, {5, 4, 7}, {7, 7, 8}, {8, 8, 8}};
    for (const Case& c : cases) {
        Uint32 s = 0, e = 0;
        UEditText::GetWordRange(engine, c.offset, s, e);
        EXPECT_EQ(s, c.start) << c.offset;
        EXPECT_EQ(e, c.end) << c.offset;
    }
}

} // namespace

namespace {

// Shared by the whole file because the refresh procedure is a plain function and cannot capture a
// test's state.
std::vector<SRect> gRefreshed;

void Record(SEditText*, const SRect& r)
{
    gRefreshed.push_back(r);
}

TEST_F(Geometry, CaretDropCaretAndClamp)
{
    Make("abc\rdef");
    engine->refreshProc = Record;
    gRefreshed.clear();
    engine->selStart = engine->selEnd = 5;
    UEditText::SetHighlight(engine, true);
    UEditText::SetHighlight(engine, true); // already shown: nothing
    ASSERT_EQ(gRefreshed, (std::vector<SRect>{{16, 31, 17, 42}}));

    gRefreshed.clear();
    engine->editable = false;
    UEditText::SetHighlight(engine, false);
    UEditText::SetHighlight(engine, true); // read-only and not tracking: stays hidden
    EXPECT_FALSE(engine->caretShown);
    // The one refresh comes from hiding the caret; the attempt to show it adds none.
    EXPECT_EQ(gRefreshed.size(), 1u);

    gRefreshed.clear();
    UEditText::ShowDropCaret(engine, 1);
    UEditText::ShowDropCaret(engine, 1);
    UEditText::ShowDropCaret(engine, 99); // cut to the end
    // The drop caret is two pixels wide. Moving it redraws old and new places as one area: 16 to
    // 18 on the first line joined with 28 to 30 on the second. The repeated call at offset 1 adds
    // nothing.
    EXPECT_EQ(gRefreshed, (std::vector<SRect>{{16, 20, 18, 31}, {16, 20, 30, 42}}));
    EXPECT_EQ(engine->dropOffset, 7u);

    UMemory::SetHandleSize(engine->textH, 2);
    engine->textLength = 2;
    // Both flags are forced on so that the last check proves ClampSelection cleared them.
    engine->caretValid = engine->regionValid = true;
    UEditText::ClampSelection(engine);
    EXPECT_EQ(engine->selStart, 2u);
    EXPECT_EQ(engine->selEnd, 2u);
    EXPECT_FALSE(engine->caretValid || engine->regionValid);
}

} // namespace

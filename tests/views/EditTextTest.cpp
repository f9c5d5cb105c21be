#include "LayoutFixture.h"

#include "framework/base/UError.h"

using namespace layouttest;

namespace {

class EditText : public ::testing::Test {
protected:
    void SetUp() override { UseFont(); }
    void TearDown() override
    {
        UEditText::Dispose(engine);
        platform::graphics::SetFontProvider(nullptr);
    }
    void Make(const std::string& text, SRect r, Uint16 margin)
    {
        engine = UEditText::New(r, margin);
        UMemory::SetHandleData(engine->textH, text.data(), Int32(text.size()));
    }
    SEditText* engine = nullptr;
};

TEST_F(EditText, NewEngine)
{
    Make("", {10, 20, 110, 220}, 3);
    EXPECT_EQ(engine->textRect, (SRect{13, 23, 107, 217}));
    EXPECT_EQ(engine->lineHeight, 11);
    EXPECT_TRUE(engine->active && engine->editable && engine->selectable && engine->regionValid);
    EXPECT_FALSE(engine->linesValid);
    EXPECT_EQ(engine->lineCount, 0u);
    EXPECT_EQ(engine->selStart, 0u);
    EXPECT_EQ(engine->selEnd, 0u);
}

TEST_F(EditText, LaysOutOnFirstUse)
{
    Make("ab cd\ref", {0, 0, 28, 100}, 2); // 24 pixels: four bytes
    struct Case {
        Uint32 offset, line, start, end;
    } cases[] = {
        {0, 0, 0, 3}, {2, 0, 0, 3}, {3, 1, 3, 6}, {5, 1, 3, 6}, {6, 2, 6, 8},
        {8, 3, 6, 8}, // the text length gives the line count; its range is the last line's
        {99, 3, 6, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UEditText::OffsetToLine(engine, c.offset), c.line) << c.offset;
        Uint32 start = 0, end = 0;
        UEditText::GetLineRange(engine, c.offset, start, end);
        EXPECT_EQ(start, c.start) << c.offset;
        EXPECT_EQ(end, c.end) << c.offset;
    }
    EXPECT_TRUE(engine->linesValid);
    EXPECT_EQ(engine->textLength, 8u);
    EXPECT_EQ(engine->lineCount, 3u);
}

// A view exactly twice its margin wide still lays out, by CR only.
TEST_F(EditText, NoWidthBreaksAtCROnly)
{
    Make("ab cd\ref\r", {0, 0, 8, 100}, 4);
    UEditText::EnsureLayout(engine);
    EXPECT_EQ(engine->lineCount, 3u);
    EXPECT_EQ(UEditText::OffsetToLine(engine, 7), 1u);
}

} // namespace

namespace {

// A failed lay-out leaves no lines and no valid table, so the next use
// lays out again.
TEST_F(EditText, FailedLayoutIsRetried)
{
    Make("ab\rcd", {0, 0, 100, 100}, 0);
    SHandle text = engine->textH;
    engine->textH = nullptr;
    EXPECT_THROW(UEditText::EnsureLayout(engine), SError);
    EXPECT_EQ(engine->lineCount, 0u);
    EXPECT_FALSE(engine->linesValid);
    engine->textH = text;
    EXPECT_EQ(UEditText::OffsetToLine(engine, 3), 1u);
    EXPECT_EQ(engine->lineCount, 2u);
}

} // namespace

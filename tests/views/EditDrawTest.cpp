// The text engine drawn into real pixel buffers: a selection over three
// lines, active (filled, its text recoloured) and inactive (framed); the
// caret; and with a real font, the caret after an accented glyph.
#include "EngineFixture.h"

#include "platform/graphics/font.h"

#include <cstdlib>
#include <filesystem>

using namespace enginetest;

namespace {

// Art of an image: '.' white, '#' black, 'S' the selection colour.
std::string Art(SGraphicsContext* ctx)
{
    std::string s;
    for (Int32 y = 0; y < ctx->height; ++y) {
        for (Int32 x = 0; x < ctx->width; ++x) {
            const auto p = ctx->bitmap->At(x, y);
            s += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == 0x000080 ? 'S' : '?';
        }
        s += '\n';
    }
    return s;
}

std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows)
        s += std::string(r) + "\n";
    return s;
}

struct EditDraw : EngineFixture {
    SGraphicsContext* image = nullptr;
    void SetUp() override
    {
        EngineFixture::SetUp();
        // bytes 3 pixels apart, glyphs 2 x 3, lines 4 high
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{3, 3, 1, 0}));
    }
    void TearDown() override
    {
        UGraphics::DisposeImage(image);
        EngineFixture::TearDown();
    }
    std::string Drawn(Int32 w, Int32 h)
    {
        UGraphics::DisposeImage(image);
        image = UGraphics::NewImage(w, h);
        image->bitmap->Clear(0xFFFFFF);
        UEditText::Draw(engine, image, {0, 0, w, h});
        return Art(image);
    }
};

TEST_F(EditDraw, SelectionActiveAndInactive)
{
    Make("ab\rcde\rf", {0, 0, 12, 12});
    UEditText::SetSelection(engine, 1, 5); // b, CR, c, d
    EXPECT_EQ(Drawn(12, 12), Rows({
                                 "##...SSSSSSS",
                                 "##...SSSSSSS",
                                 "##...SSSSSSS",
                                 "...SSSSSSSSS",
                                 "..S..S##....",
                                 "..S..S##....",
                                 "..S..S##....",
                                 "SSSSSS......",
                                 "##..........",
                                 "##..........",
                                 "##..........",
                                 "............",
                             }));
    UEditText::SetActive(engine, false);
    EXPECT_EQ(Drawn(12, 12), Rows({
                                 "##.##SSSSSSS",
                                 "##.##......S",
                                 "##.##......S",
                                 "...S..SSSSSS",
                                 "##S##S##....",
                                 "##.##S##....",
                                 "##.##S##....",
                                 "SSSSSS......",
                                 "##..........",
                                 "##..........",
                                 "##..........",
                                 "............",
                             }));
}

TEST_F(EditDraw, CaretOnlyWhileActiveAndShown)
{
    Make("ab\rc", {0, 0, 9, 8});
    UEditText::SetSelection(engine, 4, 4);
    ASSERT_TRUE(engine->caretShown);
    EXPECT_EQ(Drawn(9, 8), Rows({
                               "##.##....",
                               "##.##....",
                               "##.##....",
                               ".........",
                               "##.#.....",
                               "##.#.....",
                               "##.#.....",
                               "...#.....",
                           }));
    UEditText::Blink(engine);
    EXPECT_EQ(Drawn(9, 8).substr(40, 9), "##.......");
    UEditText::Blink(engine);
    UEditText::SetActive(engine, false);
    EXPECT_EQ(Drawn(9, 8).substr(40, 9), "##.......");
}

TEST_F(EditDraw, OnlyTheUpdatedLines)
{
    Make("ab\rcd\ref", {0, 0, 9, 12});
    UGraphics::DisposeImage(image);
    image = UGraphics::NewImage(9, 12);
    image->bitmap->Clear(0xFFFFFF);
    UEditText::Draw(engine, image, {0, 5, 9, 7});
    EXPECT_EQ(Art(image), Rows({
                              ".........",
                              ".........",
                              ".........",
                              ".........",
                              "##.##....",
                              "##.##....",
                              "##.##....",
                              ".........",
                              ".........",
                              ".........",
                              ".........",
                              ".........",
                          }));
    image->bitmap->Clear(0xFFFFFF);
    UEditText::Draw(engine, image, {0, 40, 9, 50});
    EXPECT_EQ(Art(image).find('#'), std::string::npos) << "below the last line";
}

// With a real font the caret after "é" stands where the drawn glyph ends:
// measuring and drawing take the byte as the same glyph. Five of them, so
// a glyph measured as another would be far off.
TEST(EditDrawGlyphs, CaretAfterAccentedGlyph)
{
    platform::graphics::SetFontProvider(nullptr);
    UGraphics::Init();
    SEditText* e = UEditText::New({0, 0, 200, 40}, 0);
    UEditText::SetText(e, "\x8E\x8E\x8E\x8E\x8E", 5); // é
    UEditText::SetSelection(e, 5, 5);
    SRect caret{};
    ASSERT_TRUE(UEditText::GetCaretRect(e, caret));
    UEditText::SetSelection(e, 0, 0); // draw the glyph alone
    SGraphicsContext* image = UGraphics::NewImage(100, 40);
    image->bitmap->Clear(0xFFFFFF);
    UEditText::SetActive(e, false);
    UEditText::Draw(e, image, {0, 0, 100, 40});
    Int32 inkRight = -1;
    for (Int32 y = 0; y < 40; ++y)
        for (Int32 x = 0; x < 100; ++x)
            if (image->bitmap->At(x, y) != 0xFFFFFF && x > inkRight)
                inkRight = x;
    UGraphics::DisposeImage(image);
    UEditText::Dispose(e);
    ASSERT_GT(inkRight, 0) << "the glyph was drawn";
    // on the last column of ink (a grey edge) or just right of it
    EXPECT_GE(caret.left, inkRight);
    EXPECT_LE(caret.left, inkRight + 2);
}

} // namespace

namespace {

struct EditDrawCentred : EngineFixture {};

// A centred line: the caret's place and the first glyph's ink agree, also
// when the line's width is odd.
TEST_F(EditDrawCentred, CaretAndGlyphsAgree)
{
    layouttest::UseFont({{U'i', 3}});
    Make("iii", {0, 0, 100, 11});
    SFontDesc* font = UFont::New(kFontDefault, 9, 0);
    UFont::SetAttribute(font, kJustCenter);
    UEditText::SetFont(engine, font);
    SPoint p;
    UEditText::OffsetToPoint(engine, 0, p);
    SGraphicsContext* image = UGraphics::NewImage(100, 11);
    image->bitmap->Clear(0xFFFFFF);
    UEditText::Draw(engine, image, {0, 0, 100, 11});
    Int32 firstInk = -1;
    for (Int32 x = 0; x < 100 && firstInk < 0; ++x)
        for (Int32 y = 0; y < 11; ++y)
            if (image->bitmap->At(x, y) != 0xFFFFFF) {
                firstInk = x;
                break;
            }
    UGraphics::DisposeImage(image);
    EXPECT_EQ(p.x, 46); // the middle, 50, less half of 9 rounded down
    EXPECT_EQ(firstInk, p.x);
    EXPECT_EQ(UEditText::PointToOffset(engine, {p.x, 5}), 0u);
    EXPECT_EQ(UEditText::PointToOffset(engine, {p.x + 3, 5}), 1u);
}

} // namespace

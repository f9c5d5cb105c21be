#include "PixelArt.h"

#include "framework/base/UError.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UPString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using pixelart::Image;

namespace {

using platform::graphics::FixedFont;

// Every test here measures with a font of fixed metrics: 6 pixels a
// character, ascent 8, descent 2, leading 1.
class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::graphics::SetFontProvider(std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
        img = std::make_unique<Image>(64, 40);
        UGraphics::SetFont(img->ctx, kFontDefault, 0, 10, 0);
    }
    void TearDown() override
    {
        img.reset();
        platform::graphics::SetFontProvider(nullptr);
    }
    SGraphicsContext* ctx() { return img->ctx; }
    std::unique_ptr<Image> img;
};

TEST_F(Text, Metrics)
{
    EXPECT_EQ(UGraphics::GetFontHeight(ctx()), 10);
    EXPECT_EQ(UGraphics::GetLineHeight(ctx()), 11);
    EXPECT_EQ(UGraphics::GetTextWidth(ctx(), "abc", 3), 18);
    EXPECT_EQ(UGraphics::GetTextWidth(ctx(), nullptr, 3), 0);
    EXPECT_EQ(UGraphics::GetCharWidth(ctx(), 'x'), 6);
}

TEST_F(Text, LineBreaks)
{
    struct Case {
        const char* text;
        Uint32 width;
        Uint32 want;
    } cases[] = {
        {"ab cd", 24, 3},     // ends after the space
        {"abcdef", 24, 4},    // a word is cut
        {"a\rbc", 24, 2},     // after the first CR
        {"abcdef", 0, 1},     // room for nothing: still one byte
        {"abcdef", 5, 1},
        {"ab", 100, 2},       // all fits
        {"ab cd ef", 47, 6},  // the last space among those that fit
        {"abc", 18, 3},       // exactly the width
        // eight bytes at a time and back
        {"abcdefgh ijklmnop qrst", 100, 9},  // 16 bytes fit; the space 8 back
        {"abcdefghij\rklmnopqr", 100, 11},   // a CR past the first eight
        {"ab cdefghijklmnopqrstu", 60, 3},   // the space found past eight bytes back
        {"abcdefghijklmnopqrstuvwx", 100, 16}, // no space: cut where it stops fitting
        {"abcdefghijklmnop", 96, 16},        // two blocks of eight, exactly the width
    };
    for (const Case& c : cases)
        EXPECT_EQ(UGraphics::GetLineBreak(ctx(), c.text, Uint32(std::strlen(c.text)), c.width), c.want)
            << c.text << " in " << c.width;
    EXPECT_EQ(UGraphics::GetLineBreak(ctx(), "", 0, 10), 0u);
}

// A line laid out after bytes known to fit goes on from them; its width is
// told when it takes every byte.
TEST_F(Text, LineBreakGoesOnFromKnownBytes)
{
    const struct Case {
        const char* text;
        Uint32 width, known;
        Int64 knownWidth;
        Uint32 want;
        Int64 lineWidth;
    } cases[] = {
        {"abcdefghijklmnopqrst", 100, 10, 60, 16, -1}, // the known bytes measured as said
        {"abcdefghijklmnopqrst", 100, 10, 0, 20, 60},  // as narrower than they are
        {"abc defghijklmnopqrs", 100, 12, 72, 4, -1},  // broken at a space inside them
        {"abcdefghij", 100, 0, 0, 10, 60},
        {"abcdefghij", 100, 10, 60, 10, 60},           // nothing more to measure
    };
    for (const Case& c : cases) {
        UGraphics::SLineFit fit;
        fit.known = c.known;
        fit.knownWidth = c.knownWidth;
        EXPECT_EQ(UGraphics::GetLineBreak(ctx(), c.text, Uint32(std::strlen(c.text)), c.width, fit), c.want)
            << c.text << " known " << c.known;
        EXPECT_EQ(fit.lineWidth, c.lineWidth) << c.text << " known " << c.known;
    }
}

// Fonts whose advance is their size.
struct SizedFonts : platform::graphics::FontProvider {
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        FixedFont::Metrics m;
        m.advance = spec.pixelSize;
        return std::make_shared<FixedFont>(spec, m);
    }
};

// A context measures each font by its own advances, going back and forth
// between more fonts than it keeps tables for, and after its fonts are
// opened again by another provider.
TEST_F(Text, EachFontMeasuredByItsOwnAdvances)
{
    platform::graphics::SetFontProvider(std::make_shared<SizedFonts>());
    const Uint32 kSizes = kKeptAdvances + 3;
    for (int pass = 0; pass < 3; pass++) {
        if (pass == 2)
            platform::graphics::SetFontProvider(std::make_shared<SizedFonts>());
        for (Uint32 k = 0; k < 2 * kSizes; k++) {
            const Int32 size = Int32(k % 2 ? 1 + k / 2 % 3 : 4 + k / 2); // a few fonts in turn with the others
            UGraphics::SetFont(ctx(), kFontDefault, 0, size, 0);
            const Int32 px = UGraphics::GetCharWidth(ctx(), 'x');
            EXPECT_EQ(UGraphics::GetTextWidth(ctx(), "abcd", 4), 4 * px) << "size " << size << " pass " << pass;
            EXPECT_EQ(UGraphics::GetLineBreak(ctx(), "abcdefghijkl", 12, Uint32(10 * px)), 10u) << "size " << size;
        }
    }
}

// A text wider than 32 bits hold is measured as the widest they hold.
TEST_F(Text, WidthPast32Bits)
{
    auto font = std::make_shared<FixedFont>(platform::graphics::FontSpec{}, FixedFont::Metrics{});
    font->SetAdvance(U'W', 1 << 30);
    struct One : platform::graphics::FontProvider {
        std::shared_ptr<platform::graphics::Font> font;
        std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec&) override { return font; }
    };
    auto provider = std::make_shared<One>();
    provider->font = font;
    platform::graphics::SetFontProvider(provider);
    UGraphics::SetFont(ctx(), kFontDefault, 0, 10, 0);
    EXPECT_EQ(UGraphics::GetTextWidth(ctx(), "W", 1), 1 << 30);
    EXPECT_EQ(UGraphics::GetTextWidth(ctx(), "WWWa", 4), INT32_MAX);
    EXPECT_EQ(UGraphics::GetLineBreak(ctx(), "WW W", 4, 0xFFFFFFFFu), 4u);
    EXPECT_EQ(UGraphics::GetLineBreak(ctx(), "WW WWWW", 7, 0xFFFFFFFFu), 3u);
}

TEST_F(Text, CharactersInAWidth)
{
    struct Case {
        Uint32 x;
        Uint32 want;
        bool leftHalf;
    } cases[] = {
        {3, 1, false},  // exactly half of the first character
        {2, 0, true},   // one pixel less
        {6, 1, false},  // the whole first character
        {8, 1, true},   // left half of the second
        {9, 2, false},  // its middle
        {100, 4, false},
    };
    for (const Case& c : cases) {
        bool lh = !c.leftHalf;
        EXPECT_EQ(UGraphics::GetCharsInWidth(ctx(), "abcd", 4, c.x, &lh), c.want) << c.x;
        EXPECT_EQ(lh, c.leftHalf) << c.x;
    }
    bool lh = false;
    EXPECT_EQ(UGraphics::GetCharsInWidth(ctx(), "abcd", 0, 5, &lh), 0u);
    EXPECT_TRUE(lh);
}

TEST_F(Text, DrawTextLineAlignsInItsRect)
{
    // the fixed font draws each character as a block 5 wide and 8 high
    UGraphics::DrawTextLine(ctx(), {0, 0, 64, 20}, "ab", 2, 0, kAlignRight | kAlignBottom);
    EXPECT_EQ(img->At(63, 17), 0xFFFFFFu); // the block leaves one pixel of the advance
    EXPECT_EQ(img->At(62, 17), 0u);
    EXPECT_EQ(img->At(52, 10), 0u);        // top of the glyph: bottom - descent - ascent
    EXPECT_EQ(img->At(52, 9), 0xFFFFFFu);
    EXPECT_EQ(img->At(51, 12), 0xFFFFFFu);
    EXPECT_EQ(img->At(62, 18), 0xFFFFFFu); // the descent is empty
}

TEST_F(Text, TruncatedTextEndsWithDotsInsideItsRect)
{
    UGraphics::DrawTruncText(ctx(), {0, 0, 30, 10}, "abcdefgh", 8, 0, kAlignLeft);
    // 30 pixels: two letters (12) and the three dots (18)
    for (Int32 x = 0; x < 64; ++x) {
        const bool inked = img->At(x, 4) == 0;
        EXPECT_EQ(inked, x < 30 && x % 6 != 5) << x;
    }
}

TEST_F(Text, TextBoxWrapsAndMeasures)
{
    const char* t = "aa bb cc dd";
    // 4 characters a line: "aa", "bb", ... each on its own line
    EXPECT_EQ(UGraphics::GetTextBoxHeight(ctx(), {0, 0, 24, 0}, t, 11, 0, kJustLeft), 40);
    EXPECT_EQ(UGraphics::GetTextBoxHeight(ctx(), {0, 0, 60, 0}, t, 11, 0, kJustLeft), 20);
    EXPECT_EQ(UGraphics::GetTextBoxHeight(ctx(), {0, 0, 60, 0}, "a\r\nb\rc", 6, 0, kJustLeft), 30);
    UGraphics::DrawTextBox(ctx(), {0, 0, 24, 40}, nullptr, t, 11, 0, kJustRight);
    EXPECT_EQ(img->At(12, 2), 0u); // right-justified "aa" in 24 pixels starts at 12
    EXPECT_EQ(img->At(11, 2), 0xFFFFFFu);
    EXPECT_EQ(img->At(12, 32), 0u); // fourth line
}

TEST_F(Text, DrawTextLinesPlacesLinesByIndex)
{
    const char* t = "aa\rbb\rc  \r";
    const Uint32 starts[] = {0, 3, 6, 10};
    UGraphics::DrawTextLines(ctx(), {0, 0, 64, 40}, t, 0, starts, 2, 3, 12, kJustRight);
    // line 2 sits at top + 2 * 12 and its letter ends at rect.right
    EXPECT_EQ(img->At(62, 24), 0u);
    EXPECT_EQ(img->At(58, 24), 0u);
    EXPECT_EQ(img->At(57, 24), 0xFFFFFFu);
    EXPECT_EQ(img->At(62, 23), 0xFFFFFFu);
    UGraphics::DrawTextLines(ctx(), {0, 0, 64, 40}, t, 0, starts, 0, 1, 12, kJustLeft);
    EXPECT_EQ(img->At(0, 0), 0u);
    EXPECT_EQ(img->At(12, 0), 0xFFFFFFu); // the CR is not drawn as a block
}

TEST_F(Text, LongLinesAreDrawnInPieces)
{
    std::string line(10000, 'x');
    line[9999] = 'y';
    const Uint32 starts[] = {0, Uint32(line.size())};
    auto font = std::static_pointer_cast<FixedFont>(img->ctx->font);
    font->SetAdvance(U'x', 0); // every x takes no room, so the y lands at 0
    UGraphics::DrawTextLines(ctx(), {0, 0, 64, 40}, line.data(), 0, starts, 0, 1, 12, kJustLeft);
    EXPECT_EQ(img->At(0, 0), 0u);
    EXPECT_EQ(img->At(6, 0), 0xFFFFFFu);
}

TEST(Fonts, DescriptorsAndNames)
{
    char buf[8];
    EXPECT_EQ(UGraphics::GetFontName(kFontFixed, buf, sizeof buf), 7u);
    EXPECT_STREQ(buf, "Courier");
    constexpr CPstr name = "Verdana"_pstr;
    char big[32];
    EXPECT_EQ(UGraphics::GetFontName(name, big, sizeof big), 7u);
    EXPECT_STREQ(big, "Verdana");
    UGraphics::GetFontName(-4, big, sizeof big);
    EXPECT_STREQ(big, "Arial");
    UGraphics::GetFontName(-1, big, sizeof big);
    EXPECT_STREQ(big, "MS Sans Serif");

    SFontDesc* d = UFont::New(kFontSans, 0, 12, kFontBold | kFontItalic);
    EXPECT_EQ(d->height, -12);
    EXPECT_EQ(d->weight, 700);
    EXPECT_TRUE(d->italic);
    EXPECT_EQ(UFont::GetAttribute(d), Int32(kJustLeft));
    EXPECT_FALSE(UFont::SetSize(d, 12));
    EXPECT_TRUE(UFont::SetSize(d, 14));
    SFontDesc* c = UFont::Clone(d);
    UFont::SetLocked(c, true);
    try {
        UFont::SetSize(c, 20);
        ADD_FAILURE() << "a locked descriptor must refuse changes";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, 1);
        EXPECT_EQ(e.code, 14);
    }
    EXPECT_EQ(c->size, 14);
    UFont::Dispose(c); // locked: left alone
    UFont::SetLocked(c, false);
    UFont::Dispose(c);
    UFont::Dispose(d);
    EXPECT_THROW(UFont::SetAttribute(nullptr, 2), SError);
    EXPECT_EQ(UFont::GetAttribute(nullptr), 1);
    EXPECT_EQ(UFont::GetDefault()->size, 8);
    EXPECT_TRUE(UFont::GetDefault()->locked);
}

// A font that records the characters it is asked to draw.
class RecordingFont : public FixedFont {
public:
    using FixedFont::FixedFont;
    const platform::graphics::Glyph& GetGlyph(char32_t c) override
    {
        seen.push_back(c);
        return FixedFont::GetGlyph(c);
    }
    std::u32string seen;
};

TEST_F(Text, MacRomanIsDrawnThroughTheCompleteMapping)
{
    auto font = std::make_shared<RecordingFont>(platform::graphics::FontSpec{}, FixedFont::Metrics{});
    img->ctx->font = font;
    // curly quotes stay curly quotes, 0x81 is A-ring, 0x9F u-umlaut, 0xDB the euro
    const Uint8 text[] = {0xD2, 'x', 0xD3, 0x81, 0x9F, 0xDB, 0xC7, 0xF0};
    UGraphics::DrawTextLine(ctx(), {0, 0, 64, 20}, text, sizeof text, 0, kAlignLeft);
    EXPECT_EQ(font->seen, U"\u201Cx\u201D\u00C5\u00FC\u20AC\u00AB\uF8FF");
    for (int c = 0x80; c < 0x100; ++c)
        EXPECT_NE(UMacRoman::ToUnicode(Uint8(c)), 0u) << c;
}

// Real glyphs through fontconfig and FreeType: grey coverage, the same
// pixels on every run, and metrics of the metric-compatible face.
TEST(Fonts, RealGlyphsRenderThroughFreeType)
{
    platform::graphics::SetFontProvider(nullptr);
    auto font = platform::graphics::OpenFont({"Arial", 16, false, false, false, false});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FaceName(), "Liberation Sans");
    EXPECT_GT(font->Ascent(), 10);
    EXPECT_GT(font->Descent(), 0);
    EXPECT_GT(font->Advance(U'W'), font->Advance(U'i'));
    auto mono = platform::graphics::OpenFont({"Courier New", 16, false, false, false, false});
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->FaceName(), "Liberation Mono");
    EXPECT_EQ(mono->Advance(U'W'), mono->Advance(U'i'));

    auto render = [] {
        Image img(60, 24);
        UGraphics::SetFont(img.ctx, kFontSans, 0, 16, 0);
        const Uint8 text[] = {'H', 'i', ' ', 0xD2, 'x', 0xD3};
        UGraphics::DrawTextLine(img.ctx, {0, 0, 60, 24}, text, sizeof text, 0, kAlignLeft);
        std::string pixels;
        int grey = 0, black = 0;
        for (Int32 y = 0; y < 24; ++y)
            for (Int32 x = 0; x < 60; ++x) {
                const auto p = img.At(x, y);
                pixels += char(p & 0xFF);
                if (p == 0)
                    ++black;
                else if (p != 0xFFFFFF)
                    ++grey;
            }
        EXPECT_GT(black, 10);
        EXPECT_GT(grey, 10); // anti-aliased edges
        return pixels;
    };
    EXPECT_EQ(render(), render());
}

} // namespace

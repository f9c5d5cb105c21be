// The font registry keeps recently asked for fonts between draws, within a
// bound, and shares the fonts views still hold.
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::graphics;

namespace {

// Fixed fonts, counting how many it had to make.
class CountingProvider : public FontProvider {
public:
    std::shared_ptr<Font> Open(const FontSpec& spec) override
    {
        ++opened;
        return std::make_shared<FixedFont>(spec, FixedFont::Metrics{});
    }
    int opened = 0;
};

FontSpec Spec(int size, const char* family = "Geneva")
{
    FontSpec s;
    s.family = family;
    s.pixelSize = size;
    return s;
}

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        counting = std::make_shared<CountingProvider>();
        SetFontProvider(counting);
    }
    void TearDown() override { SetFontProvider(nullptr); }
    std::shared_ptr<CountingProvider> counting;
};

TEST_F(FontCacheTest, AFontNoOneHoldsIsKeptForTheNextAsk)
{
    const Font* first = OpenFont(Spec(12)).get();
    EXPECT_EQ(OpenFont(Spec(12)).get(), first); // released in between: still the same font
    EXPECT_EQ(counting->opened, 1);
    // rows that switch between two fonts per row open each once
    for (int row = 0; row < 100; row++) {
        OpenFont(Spec(12));
        FontSpec bold = Spec(12);
        bold.bold = true;
        OpenFont(bold);
    }
    EXPECT_EQ(counting->opened, 2);
}

TEST_F(FontCacheTest, TheLeastRecentlyAskedForFontGoesPastTheBound)
{
    for (int i = 0; i < int(kKeptFonts); i++)
        OpenFont(Spec(10 + i));
    ASSERT_EQ(counting->opened, int(kKeptFonts));
    OpenFont(Spec(10)); // now the most recent; 11 is the oldest
    OpenFont(Spec(100));
    EXPECT_EQ(counting->opened, int(kKeptFonts) + 1);
    OpenFont(Spec(10));
    EXPECT_EQ(counting->opened, int(kKeptFonts) + 1);
    OpenFont(Spec(11));
    EXPECT_EQ(counting->opened, int(kKeptFonts) + 2);
}

TEST_F(FontCacheTest, AFontAViewHoldsStaysSharedPastTheBound)
{
    std::shared_ptr<Font> held = OpenFont(Spec(9));
    for (int i = 0; i < int(kKeptFonts) * 2; i++)
        OpenFont(Spec(20 + i));
    const int before = counting->opened;
    EXPECT_EQ(OpenFont(Spec(9)), held);
    EXPECT_EQ(counting->opened, before);
}

TEST_F(FontCacheTest, ANewProviderForgetsTheKeptFonts)
{
    OpenFont(Spec(12));
    auto other = std::make_shared<CountingProvider>();
    SetFontProvider(other);
    OpenFont(Spec(12));
    EXPECT_EQ(other->opened, 1);
}

// The real back-end: a font asked for again costs no fontconfig match, no
// face and no rendering; glyphs stay within their bound.
TEST(FreeTypeFontCacheTest, AskingAgainDoesNoFontWork)
{
    SetFontProvider(nullptr);
    FontSpec spec = Spec(12, "Arial");
    OpenFont(spec)->GetGlyph(U'A');
    const FontWork before = FontWorkDone();
    ASSERT_GT(before.faceOpens, 0u);
    {
        std::shared_ptr<Font> f = OpenFont(spec);
        f->GetGlyph(U'A');
        f->Advance(U'A');
    }
    FontWork after = FontWorkDone();
    EXPECT_EQ(after.matches, before.matches);
    EXPECT_EQ(after.faceOpens, before.faceOpens);
    EXPECT_EQ(after.renders, before.renders);

    // another size of the same face opens a face but needs no new match
    OpenFont(Spec(14, "Arial"));
    after = FontWorkDone();
    EXPECT_EQ(after.matches, before.matches);
    EXPECT_GT(after.faceOpens, before.faceOpens);
    SetFontProvider(nullptr);
}

TEST(FreeTypeFontCacheTest, GlyphsStayWithinTheirBound)
{
    SetFontProvider(nullptr);
    std::shared_ptr<Font> f = OpenFont(Spec(11, "Arial"));
    f->GetGlyph(U'A');
    std::uint64_t renders = FontWorkDone().renders;
    f->GetGlyph(U'A');
    EXPECT_EQ(FontWorkDone().renders, renders);
    for (char32_t c = 0x4E00; c < 0x4E00 + kKeptGlyphs; c++)
        f->GetGlyph(c);
    renders = FontWorkDone().renders;
    const Glyph& again = f->GetGlyph(U'A'); // pushed out by the others: rendered anew, the same
    EXPECT_EQ(FontWorkDone().renders, renders + 1);
    EXPECT_GT(again.width, 0);

    // a glyph in steady use stays while twice the bound of others pass
    renders = FontWorkDone().renders;
    for (char32_t c = 0x6000; c < 0x6000 + 2 * kKeptGlyphs; c++) {
        f->GetGlyph(c);
        if (c % 100 == 0)
            f->GetGlyph(U'B');
    }
    EXPECT_EQ(FontWorkDone().renders, renders + 2 * kKeptGlyphs + 1); // 'B' once, at its first use
    SetFontProvider(nullptr);
}

} // namespace

// Fonts for drawing and measuring text. A font turns Unicode characters into
// advances and grey glyph coverage; the default provider finds faces through
// fontconfig and renders them with FreeType (fixed hinting, no subpixel
// rendering, so drawing is the same on every run). Tests install a provider
// of fonts with fixed metrics instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::graphics {

struct FontSpec {
    std::string family;         // UTF-8 face name as the framework names it
    std::int32_t pixelSize = 8; // character height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontSpec&) const = default;
};

// One rendered glyph: coverage rows of 0..255, placed relative to the pen
// position on the baseline (left to the right, top upwards).
struct Glyph {
    std::int32_t advance = 0;
    std::int32_t left = 0, top = 0;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> coverage; // width * height bytes
};

class Font {
public:
    virtual ~Font() = default;
    const FontSpec& Spec() const { return mSpec; }
    // Text metrics in pixels, as the framework reads them.
    virtual std::int32_t Ascent() const = 0;
    virtual std::int32_t Descent() const = 0;
    virtual std::int32_t ExternalLeading() const = 0;
    virtual std::int32_t AverageWidth() const = 0;
    std::int32_t Height() const { return Ascent() + Descent(); }
    // Advance of one character; 0 for a character the font cannot show.
    virtual std::int32_t Advance(char32_t c) = 0;
    virtual bool HasGlyph(char32_t c) = 0;
    // The glyph, rendered once and kept; never null. The reference holds
    // until the next GetGlyph or Advance on this font (a bounded cache may
    // drop it then).
    virtual const Glyph& GetGlyph(char32_t c) = 0;
    // The face actually used (for the record; "fixed" for test fonts).
    virtual std::string FaceName() const = 0;

protected:
    explicit Font(FontSpec spec) : mSpec(std::move(spec)) {}
    FontSpec mSpec;
};

class FontProvider {
public:
    virtual ~FontProvider() = default;
    virtual std::shared_ptr<Font> Open(const FontSpec& spec) = 0;
};

// The font a FontSpec asks for, from the current provider, shared while in
// use. The registry also keeps the most recently asked for fonts when no one
// holds them (views set their font per row and per draw), so asking again
// does no matching and opens no face.
std::shared_ptr<Font> OpenFont(const FontSpec& spec);
// How many fonts the registry keeps beyond those in use.
constexpr std::size_t kKeptFonts = 24;
// Replaces the provider (null: back to fontconfig and FreeType) and forgets
// the fonts opened so far.
void SetFontProvider(std::shared_ptr<FontProvider> provider);
std::shared_ptr<FontProvider> NewFreeTypeProvider();

// The work fontconfig and FreeType have done in this process, for
// benchmarks and tests that check a cached path does none.
struct FontWork {
    std::uint64_t matches = 0;   // fontconfig matches
    std::uint64_t faceOpens = 0; // faces opened from files
    std::uint64_t renders = 0;   // glyphs rendered
};
FontWork FontWorkDone();
// Glyphs a FreeType font keeps; past this the one longest unused goes.
constexpr std::size_t kKeptGlyphs = 1024;

// A font with fixed metrics for layout tests: every character is `advance`
// pixels wide unless set otherwise, and draws as a solid block from the top
// of the ascent to the baseline, one pixel narrower than its advance.
class FixedFont : public Font {
public:
    struct Metrics {
        std::int32_t advance = 6, ascent = 8, descent = 2, leading = 1;
    };
    FixedFont(FontSpec spec, Metrics m);
    void SetAdvance(char32_t c, std::int32_t advance);
    std::int32_t Ascent() const override { return mMetrics.ascent; }
    std::int32_t Descent() const override { return mMetrics.descent; }
    std::int32_t ExternalLeading() const override { return mMetrics.leading; }
    std::int32_t AverageWidth() const override { return mMetrics.advance; }
    std::int32_t Advance(char32_t c) override;
    bool HasGlyph(char32_t) override { return true; }
    const Glyph& GetGlyph(char32_t c) override;
    std::string FaceName() const override { return "fixed"; }

private:
    Metrics mMetrics;
    std::vector<std::pair<char32_t, std::int32_t>> mAdvances;
    std::vector<std::pair<char32_t, std::unique_ptr<Glyph>>> mGlyphs;
};

// Hands out FixedFonts of the given metrics for every spec.
class FixedFontProvider : public FontProvider {
public:
    explicit FixedFontProvider(FixedFont::Metrics m) : mMetrics(m) {}
    std::shared_ptr<Font> Open(const FontSpec& spec) override { return std::make_shared<FixedFont>(spec, mMetrics); }

private:
    FixedFont::Metrics mMetrics;
};

} // namespace platform::graphics

// Faces found through fontconfig, rendered by FreeType in grey with the
// hinting fixed and no subpixel rendering. The framework's Windows face names
// map to the metric-compatible Liberation faces; DejaVu stands in for a face
// that is not installed and for characters a face lacks.
#include "platform/graphics/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include FT_OUTLINE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

namespace platform::graphics {

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

std::string HostFamily(const std::string& family)
{
    if (!strcasecmp(family.c_str(), "MS Sans Serif") || !strcasecmp(family.c_str(), "Arial") ||
        !strcasecmp(family.c_str(), "Helvetica") || family.empty())
        return "Liberation Sans";
    if (!strcasecmp(family.c_str(), "Courier New") || !strcasecmp(family.c_str(), "Courier"))
        return "Liberation Mono";
    if (!strcasecmp(family.c_str(), "Times New Roman") || !strcasecmp(family.c_str(), "Times"))
        return "Liberation Serif";
    return family;
}

// fontconfig over the font folders and their caches alone. Faces are
// picked by exact family and the hinting is fixed here, so the host's rules
// (aliases, preferences, rendering) would change nothing, and reading its
// tens of rule files was most of a start's time before the first window.
constexpr const char kFontFolders[] =
    "<?xml version=\"1.0\"?>\n"
    "<fontconfig>\n"
    "  <dir>/usr/share/fonts</dir>\n"
    "  <dir>/usr/local/share/fonts</dir>\n"
    "  <dir prefix=\"xdg\">fonts</dir>\n"
    "  <dir>~/.fonts</dir>\n"
    "  <cachedir>/var/cache/fontconfig</cachedir>\n"
    "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
    "</fontconfig>\n";

// Before any other fontconfig call, which would load the host's whole
// configuration; once, from any thread. Its tables are freed at exit.
void UseFontFolders()
{
    static const bool once = [] {
        FcConfig* config = FcConfigCreate();
        const bool ok = config &&
                        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontFolders), FcTrue) &&
                        FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
        if (config)
            FcConfigDestroy(config); // the current configuration holds its own reference
        if (!ok)
            FcInit(); // the host's whole configuration, as a last resort
        std::atexit(FcFini);
        return true;
    }();
    (void)once;
}

std::atomic<std::uint64_t> gMatches{0}, gFaceOpens{0}, gRenders{0};

struct FaceFile {
    std::string path;
    int index = 0;
    bool syntheticBold = false, syntheticItalic = false;
};

// The installed file for a family and style, or none when fontconfig only
// offers some other family.
bool MatchFace(const std::string& family, bool bold, bool italic, FaceFile& out)
{
    gMatches.fetch_add(1, std::memory_order_relaxed);
    UseFontFolders();
    FcPattern* pat = FcPatternCreate();
    if (!pat)
        return false;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match)
        return false;
    bool ok = false;
    FcChar8* got = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
        !strcasecmp(reinterpret_cast<const char*>(got), family.c_str()) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        out.path = reinterpret_cast<const char*>(file);
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out.index = index;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        out.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// fontconfig's answers by family and style, so a new size of a face in use
// (and the fallback every font asks for) needs no second match
class Matches {
public:
    bool Find(const std::string& family, bool bold, bool italic, FaceFile& out)
    {
        for (const Entry& e : mEntries)
            if (e.bold == bold && e.italic == italic && e.family == family) {
                out = e.file;
                return e.found;
            }
        if (mEntries.size() >= 64)
            mEntries.clear();
        Entry e{family, bold, italic, false, {}};
        e.found = MatchFace(family, bold, italic, e.file);
        mEntries.push_back(e);
        out = e.file;
        return e.found;
    }

private:
    struct Entry {
        std::string family;
        bool bold, italic, found;
        FaceFile file;
    };
    std::vector<Entry> mEntries;
};

class FreeTypeLibrary {
public:
    static FT_Library Get()
    {
        static FreeTypeLibrary lib;
        return lib.mLib;
    }

private:
    // The library lives as long as the process: faces may still be open
    // when static objects go away. fontconfig's own tables are freed at exit.
    FreeTypeLibrary()
    {
        UseFontFolders();
        if (FT_Init_FreeType(&mLib)) {
            mLib = nullptr;
            return;
        }
        // the hinting is fixed here, whatever FREETYPE_PROPERTIES says
        FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(mLib, "truetype", "interpreter-version", &interpreter);
    }
    FT_Library mLib = nullptr;
};

struct SizedFace {
    FT_Face face = nullptr;
    bool bold = false, italic = false;
    ~SizedFace()
    {
        if (face)
            FT_Done_Face(face);
    }
    bool Open(const FaceFile& f, std::int32_t pixelSize)
    {
        FT_Library lib = FreeTypeLibrary::Get();
        gFaceOpens.fetch_add(1, std::memory_order_relaxed);
        if (!lib || FT_New_Face(lib, f.path.c_str(), f.index, &face))
            return false;
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, pixelSize))))
            return false;
        bold = f.syntheticBold;
        italic = f.syntheticItalic;
        return true;
    }
    bool Has(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
};

std::int32_t Scale(FT_Face face, long units)
{
    return std::int32_t(std::lround(double(units) * face->size->metrics.y_ppem / face->units_per_EM));
}

class FreeTypeFont : public Font {
public:
    FreeTypeFont(FontSpec spec) : Font(std::move(spec)) {}

    bool Open(Matches& matches)
    {
        std::string family = HostFamily(mSpec.family);
        FaceFile file;
        if (!matches.Find(family, mSpec.bold, mSpec.italic, file) &&
            !matches.Find("DejaVu Sans", mSpec.bold, mSpec.italic, file))
            return false;
        mName = family;
        if (!mMain.Open(file, mSpec.pixelSize))
            return false;
        FaceFile fb;
        if (matches.Find("DejaVu Sans", mSpec.bold, mSpec.italic, fb) && fb.path != file.path)
            mFallback.Open(fb, mSpec.pixelSize);
        FT_Face f = mMain.face;
        // Windows text metrics come from the OS/2 table's Windows ascent and
        // descent, which the Liberation faces match to the faces they replace.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
            mAscent = Scale(f, os2->usWinAscent);
            mDescent = Scale(f, os2->usWinDescent);
            mAverage = std::max(1, Scale(f, os2->xAvgCharWidth));
            if (hhea) {
                long gap = long(hhea->Line_Gap) - ((long(os2->usWinAscent) + os2->usWinDescent) -
                                                   (long(hhea->Ascender) - hhea->Descender));
                mLeading = std::max(0, Scale(f, std::max(0L, gap)));
            }
        } else {
            mAscent = std::int32_t((f->size->metrics.ascender + 63) / 64);
            mDescent = std::int32_t((-f->size->metrics.descender + 63) / 64);
            mLeading = std::max<std::int32_t>(0, std::int32_t(f->size->metrics.height / 64) - mAscent - mDescent);
            mAverage = std::max<std::int32_t>(1, std::int32_t(f->size->metrics.max_advance / 128));
        }
        return true;
    }

    std::int32_t Ascent() const override { return mAscent; }
    std::int32_t Descent() const override { return mDescent; }
    std::int32_t ExternalLeading() const override { return mLeading; }
    std::int32_t AverageWidth() const override { return mAverage; }
    std::int32_t Advance(char32_t c) override { return GetGlyph(c).advance; }
    bool HasGlyph(char32_t c) override { return mMain.Has(c) || (mFallback.face && mFallback.Has(c)); }
    std::string FaceName() const override { return mName; }

    const Glyph& GetGlyph(char32_t c) override
    {
        auto it = mGlyphs.find(c);
        if (it != mGlyphs.end()) {
            it->second.used = ++mUses;
            return it->second.glyph;
        }
        if (mGlyphs.size() >= kKeptGlyphs)
            DropLeastRecent();
        Kept& k = mGlyphs[c];
        k.used = ++mUses;
        Glyph& g = k.glyph;
        SizedFace* sf = &mMain;
        if (!mMain.Has(c) && mFallback.face && mFallback.Has(c))
            sf = &mFallback;
        Render(*sf, c, g);
        return g;
    }

private:
    static void Render(SizedFace& sf, char32_t c, Glyph& g)
    {
        FT_Face f = sf.face;
        gRenders.fetch_add(1, std::memory_order_relaxed);
        if (c < 0x20 || FT_Load_Char(f, c, kLoadFlags))
            return;
        if (sf.italic) {
            FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&f->glyph->outline, &shear);
        }
        if (sf.bold)
            FT_GlyphSlot_Embolden(f->glyph);
        g.advance = std::int32_t((f->glyph->advance.x + 32) >> 6);
        if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL))
            return;
        const FT_Bitmap& bm = f->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
            return;
        g.left = f->glyph->bitmap_left;
        g.top = f->glyph->bitmap_top;
        g.width = std::int32_t(bm.width);
        g.height = std::int32_t(bm.rows);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
        for (std::int32_t y = 0; y < g.height; ++y) {
            const unsigned char* src = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            std::memcpy(&g.coverage[std::size_t(y) * std::size_t(g.width)], src, std::size_t(g.width));
        }
    }

    // Only text of many scripts at once needs this many: one scan to find
    // the glyph longest unused is cheap beside the rendering that follows.
    void DropLeastRecent()
    {
        auto oldest = mGlyphs.begin();
        for (auto it = mGlyphs.begin(); it != mGlyphs.end(); ++it)
            if (it->second.used < oldest->second.used)
                oldest = it;
        mGlyphs.erase(oldest);
    }

    struct Kept {
        Glyph glyph;
        std::uint64_t used = 0;
    };
    SizedFace mMain, mFallback;
    std::string mName;
    std::int32_t mAscent = 0, mDescent = 0, mLeading = 0, mAverage = 1;
    std::map<char32_t, Kept> mGlyphs;
    std::uint64_t mUses = 0;
};

class FreeTypeProvider : public FontProvider {
public:
    std::shared_ptr<Font> Open(const FontSpec& spec) override
    {
        auto f = std::make_shared<FreeTypeFont>(spec);
        if (!f->Open(mMatches))
            return nullptr;
        return f;
    }

private:
    Matches mMatches;
};

} // namespace

FontWork FontWorkDone()
{
    FontWork w;
    w.matches = gMatches.load(std::memory_order_relaxed);
    w.faceOpens = gFaceOpens.load(std::memory_order_relaxed);
    w.renders = gRenders.load(std::memory_order_relaxed);
    return w;
}

std::shared_ptr<FontProvider> NewFreeTypeProvider()
{
    return std::make_shared<FreeTypeProvider>();
}

} // namespace platform::graphics

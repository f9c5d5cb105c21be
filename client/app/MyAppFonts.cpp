/*
 * Makes and frees the shared fonts from one table that ties each global pointer to its face, size,
 * style and attribute. Create skips pointers that are already set, and Dispose sets them back to
 * null, so either can be called again. A further font needs a table row besides its global, or
 * neither function will see it.
 */
#include "client/app/MyAppFonts.h"

#include "framework/ui/UFont.h"

SFontDesc* gAppFont1 = nullptr;
SFontDesc* gAppFont2 = nullptr;
SFontDesc* gAppFont3 = nullptr;
SFontDesc* gAppFont4 = nullptr;
SFontDesc* gAppFont5 = nullptr;
SFontDesc* gAppFont6 = nullptr;
SFontDesc* gAppFont7 = nullptr;
SFontDesc* gAppFont8 = nullptr;

namespace {

struct SFontSpec {
    SFontDesc** font;
    Int32 face, size, style, attribute;
};

const SFontSpec kFonts[] = {
    {&gAppFont1, kFontSystem, 9, 0, 1},
    {&gAppFont2, kFontSystem, 9, 0, 2},
    {&gAppFont3, kFontSystem, 9, kFontBold, 1},
    {&gAppFont4, kFontSystem, 9, kFontBold, 2},
    {&gAppFont5, kFontSystem, 9, kFontBold, 3},
    {&gAppFont6, kFontSystem, 10, 0, 1},
    {&gAppFont7, kFontFixed, 12, 0, 1},
    {&gAppFont8, kFontSans, 9, kFontBold, 3},
};

} // namespace

void MyAppFonts::Create()
{
    try {
        for (const SFontSpec& spec : kFonts) {
            if (*spec.font)
                continue;
            SFontDesc* font = UFont::New(SFontFace(spec.face), spec.size, spec.style);
            // The attribute has to be set before the lock, which keeps the font from being
            // changed.
            UFont::SetAttribute(font, spec.attribute);
            UFont::SetLocked(font, true);
            *spec.font = font;
        }
    } catch (...) {
        // Also frees fonts that an earlier call made, so after a failure no global points to a
        // font.
        Dispose();
        throw;
    }
}

void MyAppFonts::Dispose()
{
    for (const SFontSpec& spec : kFonts) {
        if (*spec.font) {
            UFont::SetLocked(*spec.font, false);
            UFont::Dispose(*spec.font);
            *spec.font = nullptr;
        }
    }
}

/*
 * Turns a face, size and style bits into a font descriptor and guards later changes to it. Both
 * New overloads end in Build, which gets the name from FaceName and derives the remaining font
 * fields. A locked descriptor makes the setters fail and Dispose do nothing until SetLocked clears
 * the flag. The shared default is built on first use and handed out locked.
 */
#include "framework/ui/UFont.h"

#include "framework/base/UError.h"
#include "framework/ui/UGraphics.h"

#include <cstring>

namespace {

enum { kErrorLocked = 14 };

SFontDesc& Default()
{
    static SFontDesc d = [] {
        SFontDesc f;
        UFont::Build(f, kFontDefault, 8, 0);
        f.weight = 400;
        f.style = 1;
        f.locked = true;
        return f;
    }();
    return d;
}

void CheckChangeable(const SFontDesc* desc)
{
    FailNil(desc);
    if (desc->locked)
        Fail(kErrorClassGeneral, kErrorLocked);
}

} // namespace

namespace UFont {

void FaceName(const SFontFace& face, char out[32])
{
    const char* name = "MS Sans Serif";
    if (face.name) {
        Uint32 n = face.name[0];
        // 31 characters and the terminator fill the 32 bytes, so a length byte of 200 copies 31.
        if (n > 31)
            n = 31;
        std::memcpy(out, face.name + 1, n);
        out[n] = 0;
        return;
    }
    switch (face.id) {
    case kFontFixed: name = "Courier New"; break;
    case kFontSans: name = "Arial"; break;
    case kFontSerif: name = "Times New Roman"; break;
    default: break;
    }
    std::strcpy(out, name);
}

void Build(SFontDesc& d, const SFontFace& face, Int32 size, Int32 style)
{
    FaceName(face, d.faceName);
    d.size = size;
    // Height is the negated size, 8 giving -8; SetSize must change both together.
    d.height = -size;
    d.style = style;
    d.weight = (style & kFontBold) ? 700 : 0;
    d.italic = style & kFontItalic;
    d.underline = style & kFontUnderline;
    d.strikeOut = style & kFontStrikeOut;
}

SFontDesc* New(const SFontFace& face, Uint32, Int32 size, Int32 style)
{
    auto* d = new SFontDesc;
    Build(*d, face, size, style);
    d->attribute = kJustLeft;
    return d;
}

SFontDesc* New(const SFontFace& face, Int32 size, Int32 style)
{
    return New(face, 0, size, style);
}

void Dispose(SFontDesc* desc)
{
    // Unlike the setters, a locked descriptor is skipped here without an error.
    if (desc && !desc->locked)
        delete desc;
}

SFontDesc* Clone(const SFontDesc* desc)
{
    FailNil(desc);
    // The copy takes the lock too: a clone of the default needs SetLocked(false) before it can be
    // changed or disposed of.
    return new SFontDesc(*desc);
}

void SetLocked(SFontDesc* desc, bool locked)
{
    FailNil(desc);
    desc->locked = locked;
}

bool SetSize(SFontDesc* desc, Int32 size)
{
    CheckChangeable(desc);
    // False means nothing changed; the lock check comes first, so a locked descriptor fails even
    // for an equal size.
    if (desc->size == size)
        return false;
    desc->size = size;
    desc->height = -size;
    return true;
}

void SetAttribute(SFontDesc* desc, Int32 attribute)
{
    CheckChangeable(desc);
    desc->attribute = attribute;
}

void SetColor(SFontDesc* desc, const SColor& c)
{
    CheckChangeable(desc);
    desc->color[0] = c.red;
    desc->color[1] = c.green;
    desc->color[2] = c.blue;
}

Int32 GetAttribute(const SFontDesc* desc)
{
    return desc ? desc->attribute : Default().attribute;
}

const SFontDesc* GetDefault()
{
    return &Default();
}

} // namespace UFont

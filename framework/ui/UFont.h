// Font descriptors, the built-in font ids and the justification values.
#pragma once

#include "framework/base/UTypes.h"

// The built-in ids: 0, -1, -2 "MS Sans Serif", -3 "Courier New", -4 "Arial",
// -5 "Times New Roman".
enum : Int32 {
    kFontDefault = 0,
    kFontSystem = -1,
    kFontApplication = -2,
    kFontFixed = -3,
    kFontSans = -4,
    kFontSerif = -5,
};

// Style bits.
enum : Int32 {
    kFontBold = 0x01,
    kFontItalic = 0x02,
    kFontUnderline = 0x04,
    kFontStrikeOut = 0x10,
};

// Justification values.
enum : Uint32 {
    kJustLeft = 1,
    kJustRight = 2,
    kJustCenter = 3,
};

// A face: a built-in id or a length-prefixed name (tagged, never guessed
// from a pointer value). An id outside the table means the default face.
struct SFontFace {
    Int32 id = 0;
    const Uint8* name = nullptr;
    SFontFace(Int32 inId) : id(inId) {}
    SFontFace(const Uint8* pstr) : name(pstr) {}
};

struct SColor;

struct SFontDesc {
    char faceName[32] = {};  // at most 31 characters
    Int32 height = 0;        // minus the size
    Int32 weight = 0;        // 700 bold, 400 normal, 0 the default (normal)
    bool italic = false, underline = false, strikeOut = false;
    Int32 size = 0;          // character height in pixels
    Int32 style = 0;
    Int32 attribute = kJustLeft;
    Uint16 color[3] = {};    // SColor red, green, blue
    bool locked = false;
};

namespace UFont {
    SFontDesc* New(const SFontFace& face, Uint32 reserved, Int32 size, Int32 style);
    SFontDesc* New(const SFontFace& face, Int32 size, Int32 style);
    void Dispose(SFontDesc* desc);
    SFontDesc* Clone(const SFontDesc* desc);
    void SetLocked(SFontDesc* desc, bool locked);
    bool SetSize(SFontDesc* desc, Int32 size);
    void SetAttribute(SFontDesc* desc, Int32 attribute);
    void SetColor(SFontDesc* desc, const SColor& c);
    Int32 GetAttribute(const SFontDesc* desc);
    // The default descriptor made by UGraphics::Init (locked).
    const SFontDesc* GetDefault();

    // The face name of a face, at most 31 characters.
    void FaceName(const SFontFace& face, char out[32]);
    // Fills a descriptor's font fields from face, size and style.
    void Build(SFontDesc& desc, const SFontFace& face, Int32 size, Int32 style);
}

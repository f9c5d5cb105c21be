// Drawing contexts and everything drawn through them: colours, pens and
// brushes, raster modes, the viewport origin and clipping, the origin offset,
// lines, rectangles, regions and pixels; text (UGraphicsText.cpp), off-screen
// images and pixel maps (UGraphicsPixels.cpp). Every public drawing call
// subtracts the context's origin offset from the coordinates it is given.
#pragma once

#include "framework/ui/URect.h"
#include "framework/ui/URegion.h"
#include "framework/ui/UFont.h"
#include "platform/graphics/canvas.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A 48-bit colour; an 8-bit channel value v is held as v * 257 and drawn
// through the high byte of each channel.
struct SColor {
    Uint16 red = 0, green = 0, blue = 0;
    bool operator==(const SColor&) const = default;
};

extern const SColor kColorGrayRamp[16];
extern const SColor kColorWhite;
extern const SColor kColorBlack;
extern const SColor kColorMidGray;
extern const SColor kColorTipYellow;

// A colour value as the drawing keeps it: red in bits 0-7, green 8-15, blue
// 16-23, and kColorPaletteFlag on colours set through SetColor/SetPixel.
enum : Uint32 { kColorPaletteFlag = 0x02000000 };

// Pen modes.
enum : Uint32 {
    kPenModeCopy = 1,
    kPenModeMask = 8,  // also 11: pen AND screen
    kPenModeMerge = 9, // also 12: pen OR screen
    kPenModeXor = 10,  // also 13: pen XOR screen; drawing twice restores
};

// Fonts whose byte advances a context keeps, and the mark of an advance
// not asked yet: far below zero, so a sum of eight advances holding one is
// less than the sum before it (no glyph is 2^24 pixels wide).
constexpr Uint32 kKeptAdvances = 8;
constexpr Int32 kAdvanceNotAsked = -(1 << 27);

struct SGraphicsContext {
    platform::graphics::Canvas* device = nullptr;
    Uint32 color = 0;
    Int32 penWidth = 0; // 0: no line is drawn
    Int32 fontSize = 0;
    Int32 fontStyle = 0;
    platform::graphics::Brush brush;
    // The pixels of an off-screen image; null for every other context.
    platform::graphics::Surface* bitmap = nullptr;
    Int32 width = 0, height = 0;
    Int32 originOffsetX = 0, originOffsetY = 0;

    // The selected font.
    std::shared_ptr<platform::graphics::Font> font;
    // The advance of each byte in the fonts selected here last, each asked
    // of its font once: measuring and breaking a line read a table, not the
    // font's glyph map, per byte. A table is known by its font's identity,
    // so a context that goes back and forth between a few fonts (the screen
    // context, for every text view) keeps each font's table, and a font that
    // replaces another (a new font provider) starts a table of its own.
    struct SByteAdvances {
        std::weak_ptr<platform::graphics::Font> font;
        std::array<Int32, 256> advance; // kAdvanceNotAsked until asked
    };
    std::vector<SByteAdvances> advances; // at most kKeptAdvances
    Uint32 advancesLast = 0;             // the table used last
    Uint32 advancesNext = 0;             // the one a new font takes over
    std::string fontFace;
    Int32 fontWeight = 0;
    Uint32 textAlign = 0; // for DrawTextLines: 0 left, 1 right, 2 centre
    // Owned by image contexts and the screen context.
    std::unique_ptr<platform::graphics::Surface> ownSurface;
    std::unique_ptr<platform::graphics::Canvas> ownCanvas;
};

// Shared pens and brushes made by UGraphics::Init.
extern platform::graphics::Brush gNullBrush, gFaceBrush, gDarkShadowBrush, gShadowBrush, gCaptionBrush, gPatternBrush;
extern platform::graphics::Pen gNullPen, gHighlightPen, gShadowPen, gDarkShadowPen, gCaptionPen;

// A pixel map: plain memory in one of seven depths.
//  depth 1, 2, 4, 8: indexes into the colour table, packed from the most
//                    significant bit of each byte;
//  depth 16: two bytes per pixel, the little-endian word 0rrrrrgggggbbbbb
//            (bit 15 unused, red in bits 14-10, green 9-5, blue 4-0); every
//            producer stores this layout and drawing widens each channel;
//  depth 24: bytes red, green, blue;  depth 32: red, green, blue, fourth.
// Colour entries are 4 bytes {red, green, blue, fourth}; at most 256 used.
struct SPixmap {
    Int32 width = 0, height = 0;
    Int32 depth = 0;
    Int32 rowBytes = 0;
    Int32 colorCount = 0;
    Int32 reserved = 0;
    const Uint8* pixels = nullptr;
    const Uint8* colors = nullptr;
};

namespace UGraphics {
    // Module and contexts.
    void Init();
    SGraphicsContext* NewContext(platform::graphics::Canvas* device, Int32 width, Int32 height);
    void DisposeContext(SGraphicsContext* ctx);
    SGraphicsContext* GetScreenContext();
    platform::graphics::Canvas* GetContextDC(SGraphicsContext* ctx);

    // Viewport origin and clipping, in logical coordinates (the origin offset
    // does not apply).
    void SetOrigin(SGraphicsContext* ctx, const SPoint& p);
    void GetOrigin(SGraphicsContext* ctx, SPoint& out);
    void OffsetOrigin(SGraphicsContext* ctx, Int32 dx, Int32 dy);
    void SetClip(SGraphicsContext* ctx, SRegion region);
    void GetClip(SGraphicsContext* ctx, SRegion out);
    void ClipRect(SGraphicsContext* ctx, const SRect& r);
    void SetClipRgnRect(SGraphicsContext* ctx, SRegion region, const SRect& r);
    void OffsetClip(SGraphicsContext* ctx, Int32 dx, Int32 dy);

    // Origin offset.
    void SetOriginOffset(SGraphicsContext* ctx, const SPoint& p);
    void GetOriginOffset(SGraphicsContext* ctx, SPoint& out);
    void AddOriginOffset(SGraphicsContext* ctx, const SPoint& p);
    void ClearOriginOffset(SGraphicsContext* ctx);

    // Pens, colours, modes.
    void ResetPen(SGraphicsContext* ctx);
    void SetPenSize(SGraphicsContext* ctx, Int32 width);
    void SetColor(SGraphicsContext* ctx, const SColor& c);
    void GetColor(SGraphicsContext* ctx, SColor& out);
    void SetPenMode(SGraphicsContext* ctx, Uint32 mode);
    // The window content coordinates of the context's device pixel (0, 0), to
    // which the pattern brush is anchored.
    void SetPatternAnchor(SGraphicsContext* ctx, const SPoint& p);

    // Colour values.
    Uint32 ToColorValue(const SColor& c);            // without the palette flag
    SColor FromColorValue(Uint32 value);
    platform::graphics::Pixel ToPixel(const SColor& c);
    platform::graphics::Pixel ValueToPixel(Uint32 value);
    // The 256-entry standard palette (entries {red, green, blue, 0}).
    const Uint8* GetPalette();

    // Drawing.
    void DrawLine(SGraphicsContext* ctx, const SRect& line, Uint32 flags);
    void FillRect(SGraphicsContext* ctx, const SRect& r);
    void FrameRect(SGraphicsContext* ctx, const SRect& r);
    void DrawRegion(SGraphicsContext* ctx, SRegion region, Uint32 mode);
    void SetPixel(SGraphicsContext* ctx, const SPoint& p, const SColor& c);
    // The shared objects for the control and box drawing: a line with a
    // given pen, fills and frames with a given brush (origin offset applied).
    void DrawLineWith(SGraphicsContext* ctx, const platform::graphics::Pen& pen, const SPoint& from, const SPoint& to);
    void FillRectWith(SGraphicsContext* ctx, const platform::graphics::Brush& brush, const SRect& r);
    void FrameRectWith(SGraphicsContext* ctx, const platform::graphics::Brush& brush, const SRect& r);

    // The colour dialog. The display layer installs it; without one the
    // call answers false as a cancel does.
    typedef bool (*TChooseColorProc)(Uint32& ioColorValue, Uint32 customColors[16]);
    void SetChooseColorProc(TChooseColorProc proc);
    bool ChooseColor(SColor& ioColor, Uint32 reserved1 = 0, Uint32 reserved2 = 0);

    // Fonts in a context and text (UGraphicsText.cpp).
    Uint32 GetFontName(const SFontFace& face, char* buffer, Uint32 bufferSize);
    void SetFont(SGraphicsContext* ctx, const SFontFace& face, Uint32 reserved, Int32 size, Int32 style);
    void SetFontStyle(SGraphicsContext* ctx, Int32 style);
    void SetFontDesc(SGraphicsContext* ctx, const SFontDesc* desc);
    Int32 GetFontHeight(SGraphicsContext* ctx);
    Int32 GetLineHeight(SGraphicsContext* ctx);
    Int32 GetFontAscent(SGraphicsContext* ctx);
    Int32 GetCharWidth(SGraphicsContext* ctx, Uint16 ch, Uint32 reserved = 0);
    Int32 GetTextWidth(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32 reserved = 0);
    Uint32 GetLineBreak(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32 width);
    // The same break for a caller that lays lines out one after another.
    struct SLineFit {
        // In: the first `known` bytes fit and hold no CR, measuring
        // knownWidth (a last line that grows at its end is not measured
        // again).
        Uint32 known = 0;
        Int64 knownWidth = 0;
        // Out: the line's width when it takes every byte, else -1.
        Int64 lineWidth = -1;
    };
    Uint32 GetLineBreak(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32 width, SLineFit& fit);
    Uint32 GetCharsInWidth(SGraphicsContext* ctx, const void* text, Uint32 count, Uint32 x, bool* leftHalf);
    Int32 GetTextBoxHeight(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length, Uint32 reserved,
                           Uint32 justification);
    void DrawTextLine(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length, Uint32 reserved,
                      Uint32 alignFlags);
    void DrawTruncText(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length, Uint32 reserved,
                       Uint32 alignFlags);
    void DrawTextBox(SGraphicsContext* ctx, const SRect& r, const SRect* updateRect, const void* text, Uint32 length,
                     Uint32 reserved, Uint32 justification);
    void DrawTextLines(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 reserved,
                       const Uint32* lineStarts, Uint32 firstLine, Uint32 endLine, Int32 lineHeight,
                       Uint32 justification);

    // Off-screen images and copies (UGraphicsPixels.cpp).
    SGraphicsContext* NewImage(Int32 width, Int32 height);
    void DisposeImage(SGraphicsContext* image);
    void LockImage(SGraphicsContext* image);
    void UnlockImage(SGraphicsContext* image);
    void CopyImage(SGraphicsContext* dst, const SPoint& dstPt, SGraphicsContext* src, const SPoint& srcPt, Int32 width,
                   Int32 height, Uint32 mode = 0);
    void CopyImageMasked(SGraphicsContext* dst, const SPoint& dstPt, SGraphicsContext* src, const SPoint& srcPt,
                         Int32 width, Int32 height, SGraphicsContext* mask);
    // A scaled copy of the source rectangle into the destination rectangle.
    void StretchImage(SGraphicsContext* dst, const SRect& dstRect, SGraphicsContext* src, const SRect& srcRect);
    bool IsValidPixmap(const SPixmap& pm);
    void CopyPixels(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                    Int32 height);
    void CopyPixelsTrans(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt,
                         Int32 width, Int32 height, Uint32 transparentColor);
    void DrawPixels(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                    Int32 height, Uint32 mode = 0);
    void DrawPixelsTrans(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt,
                         Int32 width, Int32 height, Uint32 transparentColor, Uint32 mode = 0);
    Uint32 FindNearestColor(Uint32 color, const Uint8* table, Uint32 count);
    bool FindColorIndex(Uint32 value, const Uint8* table, Uint32 count, Uint32* index);
    // The 8-bit merge of indexed rows into indexed rows with a transparent
    // colour (tables of 4-byte entries; counts capped at 256).
    void MergeRows8To8(const Uint8* src, Uint32 srcRowBytes, Uint8* dst, Uint32 dstRowBytes, Int32 width, Int32 height,
                       const Uint8* dstTable, Uint32 dstCount, const Uint8* srcTable, Uint32 srcCount,
                       Uint32 transparent);
    // A colour-table entry read as one 32-bit value (byte 0 red ... byte 3).
    inline Uint32 EntryValue(const Uint8* e)
    {
        return Uint32(e[0]) | (Uint32(e[1]) << 8) | (Uint32(e[2]) << 16) | (Uint32(e[3]) << 24);
    }

    // System colours (UAppearance.cpp).
    bool GetSystemColor(Uint32 role, SColor& out);
    void GetHiliteColors(SColor* selection, SColor* selectionText);
}

// Saves a context's origin offset, clears it while one public call draws,
// and puts it back.
class StOriginOffset {
public:
    explicit StOriginOffset(SGraphicsContext* ctx);
    ~StOriginOffset();
    SPoint Map(const SPoint& p) const { return {p.x - mX, p.y - mY}; }
    SRect Map(const SRect& r) const { return {r.left - mX, r.top - mY, r.right - mX, r.bottom - mY}; }

private:
    SGraphicsContext* mCtx;
    Int32 mX, mY;
};

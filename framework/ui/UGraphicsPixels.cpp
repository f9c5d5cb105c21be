// Off-screen images, copies between contexts, and pixel maps drawn into
// contexts.
#include "framework/ui/UGraphics.h"

#include "framework/base/UError.h"

#include <algorithm>
#include <vector>

using platform::graphics::Canvas;
using platform::graphics::Pixel;
using platform::graphics::Surface;

namespace {

// Pixel maps are converted and drawn this many rows at a time.
constexpr Int32 kBandRows = 64;
// Marks a converted pixel that leaves the destination as it is.
constexpr Pixel kKeep = 0xFF000000;

// The part of the context that can be drawn on, in the coordinates its device currently uses.
// Origin (10, 5) on a 100 by 80 context gives {-10, -5, 90, 75}, so adding the origin to a point
// inside lands it on the surface.
SRect Bounds(SGraphicsContext* ctx)
{
    const auto o = ctx->device->Origin();
    return {-o.x, -o.y, ctx->width - o.x, ctx->height - o.y};
}

// The colour table as pixels: 256 entries, those beyond the count black.
void BuildTable(const SPixmap& pm, Pixel table[256])
{
    // A negative count becomes 0 and a large one 256, so the loop stays inside both tables.
    const Uint32 n = Uint32(std::min<Int32>(std::max<Int32>(pm.colorCount, 0), 256));
    for (Uint32 i = 0; i < 256; ++i) {
        if (i < n && pm.colors) {
            // Entries are four bytes apart; the fourth byte is not used for the pixel.
            const Uint8* e = pm.colors + i * 4;
            table[i] = platform::graphics::MakePixel(e[0], e[1], e[2]);
        } else {
            table[i] = 0;
        }
    }
}

// Repeats the top bits in the low ones so the full range is reached: 31 gives 255, 16 gives 132, 0
// stays 0. A plain shift would stop at 248.
inline Uint8 Widen5(Uint32 v)
{
    return Uint8((v << 3) | (v >> 2));
}

// One row of w pixels from column x of a pixel map row.
void ConvertRow(const SPixmap& pm, const Uint8* row, Int32 x, Int32 w, const Pixel table[256], Pixel* out)
{
    // A depth not listed writes nothing to out; callers get here only after IsValidPixmap has
    // turned such depths away.
    switch (pm.depth) {
    case 1:
    case 2:
    case 4:
    case 8: {
        // Packed pixels run from the high bits down. At depth 4, column 3 lies in byte 1 with
        // shift 8 - 4 - 1 * 4 = 0, its low half.
        const Uint32 d = Uint32(pm.depth), mask = (1u << d) - 1, perByte = 8 / d;
        for (Int32 i = 0; i < w; ++i) {
            const Uint32 px = Uint32(x + i);
            const Uint32 shift = 8 - d - (px % perByte) * d;
            out[i] = table[(row[px / perByte] >> shift) & mask];
        }
        break;
    }
    case 16:
        for (Int32 i = 0; i < w; ++i) {
            const Uint8* p = row + std::size_t(x + i) * 2;
            // Low byte first, five bits for each component, the first of them in bits 10 to 14;
            // the top bit is ignored.
            const Uint32 v = Uint32(p[0]) | (Uint32(p[1]) << 8);
            out[i] = platform::graphics::MakePixel(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
        }
        break;
    case 24:
        for (Int32 i = 0; i < w; ++i) {
            const Uint8* p = row + std::size_t(x + i) * 3;
            out[i] = platform::graphics::MakePixel(p[0], p[1], p[2]);
        }
        break;
    case 32:
        for (Int32 i = 0; i < w; ++i) {
            const Uint8* p = row + std::size_t(x + i) * 4;
            out[i] = platform::graphics::MakePixel(p[0], p[1], p[2]);
        }
        break;
    }
}

// Expects W and H above zero and both points already clipped, because nothing is checked here. A
// height of 150 is drawn as bands of 64, 64 and 22 rows.
void DrawConverted(SGraphicsContext* ctx, const SPoint& P, const SPixmap& pm, const SPoint& Q, Int32 W, Int32 H,
                   const Pixel table[256], bool keepMarked)
{
    // One buffer serves all bands; its size is bounded by the band height, not by the height of
    // the copy.
    std::vector<Pixel> band(std::size_t(W) * std::size_t(std::min(H, kBandRows)));
    for (Int32 y0 = 0; y0 < H; y0 += kBandRows) {
        const Int32 rows = std::min(kBandRows, H - y0);
        // The row offset is multiplied as ptrdiff_t, so a large map does not overflow 32 bits.
        for (Int32 j = 0; j < rows; ++j)
            ConvertRow(pm, pm.pixels + std::ptrdiff_t(Q.y + y0 + j) * pm.rowBytes, Q.x, W, table,
                       band.data() + std::size_t(j) * std::size_t(W));
        // Rows in the band are packed, hence W is passed both as the row stride and as the width.
        ctx->device->BlitPixels({P.x, P.y + y0}, band.data(), W, W, rows, keepMarked);
    }
}

// Checks both ends of a pixel map copy and clips it; false when nothing is left to draw.
bool ClipPixmapCopy(SGraphicsContext* ctx, const SPixmap& pm, SPoint& P, SPoint& Q, Int32& W, Int32& H)
{
    // The context and the pixel map are checked before the size, so a bad map fails even when the
    // copy is empty.
    FailNil(ctx);
    if (!UGraphics::IsValidPixmap(pm))
        Fail(kErrorClassGeneral, kErrorNilArgument);
    if (W <= 0 || H <= 0)
        return false;
    // Both points and the size are adjusted in place; callers must draw with the changed values,
    // not with their own arguments.
    return URect::ClipCopy(Bounds(ctx), {0, 0, pm.width, pm.height}, &P, &Q, &W, &H);
}

} // namespace

namespace UGraphics {

SGraphicsContext* NewImage(Int32 width, Int32 height)
{
    if (width < 0 || height < 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    // The surface is at least 1 by 1, but the context keeps the requested size. A 0 by 20 image
    // thus has a surface and still clips every copy to nothing.
    auto surface = Surface::Create(std::max(width, 1), std::max(height, 1));
    if (!surface)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    auto* ctx = new SGraphicsContext;
    // The context owns the surface and the canvas that draws on it; device and bitmap are plain
    // pointers to these two and must not outlive them.
    ctx->ownSurface = std::move(surface);
    ctx->ownCanvas = std::make_unique<Canvas>(*ctx->ownSurface);
    ctx->device = ctx->ownCanvas.get();
    ctx->bitmap = ctx->ownSurface.get();
    ctx->width = width;
    ctx->height = height;
    // pen width, colour and brush start at 0: the owner sets them first
    ctx->device->SetPen({0, 0});
    ctx->device->SetBrush(gNullBrush);
    return ctx;
}

void DisposeImage(SGraphicsContext* image)
{
    // NewImage sets bitmap, which is how an image is told from other contexts here.
    if (!image || !image->bitmap)
        return; // not an image: left alone
    delete image;
}

void LockImage(SGraphicsContext*) {}
void UnlockImage(SGraphicsContext*) {}

void CopyImage(SGraphicsContext* dst, const SPoint& dstPt, SGraphicsContext* src, const SPoint& srcPt, Int32 width,
               Int32 height, Uint32)
{
    FailNil(dst);
    FailNil(src);
    StOriginOffset offDst(dst);
    // Filled only when the contexts differ. With one context at both ends, offDst maps both points
    // and no second offset is put on it.
    std::optional<StOriginOffset> offSrc;
    SPoint P = offDst.Map(dstPt), Q = srcPt;
    if (src != dst) {
        offSrc.emplace(src);
        Q = offSrc->Map(srcPt);
    } else {
        Q = offDst.Map(srcPt);
    }
    Int32 W = width, H = height;
    // Bounds reads the device origin, so it has to run while the offsets above are in place.
    // ClipCopy then trims both ends together.
    if (W <= 0 || H <= 0 || !URect::ClipCopy(Bounds(dst), Bounds(src), &P, &Q, &W, &H))
        return;
    // Blit takes its source as a surface position, so the origin is added back: with origin 10, a
    // source x of -10 is surface column 0.
    const auto so = src->device->Origin();
    dst->device->Blit({P.x, P.y}, src->device->GetSurface(), {Q.x + so.x, Q.y + so.y}, W, H);
}

void CopyImageMasked(SGraphicsContext* dst, const SPoint& dstPt, SGraphicsContext* src, const SPoint& srcPt,
                     Int32 width, Int32 height, SGraphicsContext* mask)
{
    FailNil(dst);
    FailNil(src);
    FailNil(mask);
    // One source point serves image and mask alike, so their sizes must agree; otherwise nothing
    // is drawn.
    if (src->width != mask->width || src->height != mask->height)
        return;
    StOriginOffset offDst(dst);
    // The source point is mapped by hand, subtracting the stored offset, as no offset object is
    // set up for src.
    SPoint P = offDst.Map(dstPt), Q{srcPt.x - src->originOffsetX, srcPt.y - src->originOffsetY};
    Int32 W = width, H = height;
    if (W <= 0 || H <= 0 || !URect::ClipCopy(Bounds(dst), Bounds(src), &P, &Q, &W, &H))
        return;
    const auto so = src->device->Origin();
    dst->device->BlitMasked({P.x, P.y}, src->device->GetSurface(), {Q.x + so.x, Q.y + so.y}, W, H,
                            mask->device->GetSurface());
}

// Nothing is clipped here: both rectangles go to StretchBlit whole.
void StretchImage(SGraphicsContext* dst, const SRect& dstRect, SGraphicsContext* src, const SRect& srcRect)
{
    FailNil(dst);
    FailNil(src);
    StOriginOffset offDst(dst);
    const SRect d = offDst.Map(dstRect);
    const auto so = src->device->Origin();
    // From caller coordinates to surface ones: left 5 with offset 2 and origin 10 becomes 13.
    const SRect s{srcRect.left - src->originOffsetX + so.x, srcRect.top - src->originOffsetY + so.y,
                  srcRect.right - src->originOffsetX + so.x, srcRect.bottom - src->originOffsetY + so.y};
    dst->device->StretchBlit({d.left, d.top, d.right, d.bottom}, src->device->GetSurface(),
                             {s.left, s.top, s.right, s.bottom});
}

bool IsValidPixmap(const SPixmap& pm)
{
    if (pm.width < 0 || pm.height < 0)
        return false;
    // The fewest bytes that hold a row, rounded up: 10 pixels at depth 1 need (10 + 7) / 8 = 2. It
    // is 64-bit so that 4 * w cannot overflow.
    Int64 minRow;
    const Int64 w = pm.width;
    switch (pm.depth) {
    case 1: minRow = (w + 7) / 8; break;
    case 2: minRow = (w + 3) / 4; break;
    case 4: minRow = (w + 1) / 2; break;
    case 8: minRow = w; break;
    case 16: minRow = 2 * w; break;
    case 24: minRow = 3 * w; break;
    case 32: minRow = 4 * w; break;
    default: return false;
    }
    // Longer rows are fine, since padding at the end is skipped by stepping with rowBytes.
    if (pm.rowBytes < minRow)
        return false;
    // Up to depth 8 the pixels are indexes and mean nothing without a colour table.
    if (pm.depth <= 8 && (pm.colorCount <= 0 || !pm.colors))
        return false;
    // Null pixels are accepted only for a map with no area.
    return pm.pixels || pm.width == 0 || pm.height == 0;
}

void CopyPixels(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                Int32 height)
{
    SPoint P = dstPt, Q = srcPt;
    Int32 W = width, H = height;
    if (!ClipPixmapCopy(ctx, pm, P, Q, W, H))
        return;
    // Depths 1, 2 and 4 also need rows that are a multiple of four bytes. This is tested after
    // clipping, so a copy with nothing left to draw returns without failing.
    if (pm.depth < 8 && pm.rowBytes % 4)
        Fail(kErrorClassGeneral, 4);
    Pixel table[256];
    BuildTable(pm, table);
    DrawConverted(ctx, P, pm, Q, W, H, table, false);
}

void CopyPixelsTrans(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                     Int32 height, Uint32 transparent)
{
    SPoint P = dstPt, Q = srcPt;
    Int32 W = width, H = height;
    if (!ClipPixmapCopy(ctx, pm, P, Q, W, H))
        return;
    // Other depths draw nothing, though an invalid map has already failed in ClipPixmapCopy.
    if (pm.depth != 8)
        return; // only 8-bit sources are merged
    // 8-to-32 merge: the first entry equal to the transparent value keeps
    // the destination; every other index takes its entry (black past the
    // table's end).
    Pixel table[256];
    BuildTable(pm, table);
    Uint32 index;
    // The cast is sound because a valid 8-bit map has a count above zero.
    if (FindColorIndex(transparent, pm.colors, Uint32(std::min(pm.colorCount, 256)), &index))
        table[index] = kKeep;
    DrawConverted(ctx, P, pm, Q, W, H, table, true);
}

void DrawPixels(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                Int32 height, Uint32)
{
    FailNil(ctx);
    // Must live until CopyPixels returns, because clipping and drawing there use the device's
    // current origin. Only the destination point is mapped; srcPt is a position in the map.
    StOriginOffset off(ctx);
    CopyPixels(ctx, off.Map(dstPt), pm, srcPt, width, height);
}

void DrawPixelsTrans(SGraphicsContext* ctx, const SPoint& dstPt, const SPixmap& pm, const SPoint& srcPt, Int32 width,
                     Int32 height, Uint32 transparent, Uint32)
{
    FailNil(ctx);
    StOriginOffset off(ctx);
    CopyPixelsTrans(ctx, off.Map(dstPt), pm, srcPt, width, height, transparent);
}

// Picks the smallest sum of squared differences, at most 3 * 255 * 255 = 195075, which fits Int32.
// On a tie the lower index wins. A missing or empty table also gives 0.
Uint32 FindNearestColor(Uint32 color, const Uint8* table, Uint32 count)
{
    if (!table || !count)
        return 0;
    const Int32 r = Int32(color & 0xFF), g = Int32((color >> 8) & 0xFF), b = Int32((color >> 16) & 0xFF);
    Uint32 best = 0;
    Int32 bestDist = 0x7FFFFFFF;
    for (Uint32 i = 0; i < count; ++i) {
        const Uint8* e = table + i * 4;
        const Int32 dr = e[0] - r, dg = e[1] - g, db = e[2] - b;
        const Int32 d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// A miss stores 0 as well, so only the return value tells it from a match at entry 0. The index
// pointer may be null.
bool FindColorIndex(Uint32 value, const Uint8* table, Uint32 count, Uint32* index)
{
    for (Uint32 i = 0; table && i < count; ++i)
        if (EntryValue(table + i * 4) == value) {
            if (index)
                *index = i;
            return true;
        }
    if (index)
        *index = 0;
    return false;
}

void MergeRows8To8(const Uint8* src, Uint32 srcRowBytes, Uint8* dst, Uint32 dstRowBytes, Int32 width, Int32 height,
                   const Uint8* dstTable, Uint32 dstCount, const Uint8* srcTable, Uint32 srcCount, Uint32 transparent)
{
    dstCount = std::min<Uint32>(dstCount, 256);
    srcCount = std::min<Uint32>(srcCount, 256);
    // indexes at or past the source table's end map to 0
    Uint8 map[256] = {};
    // The counts are compared first, so equal never reads past the end of the destination table.
    const bool same = dstCount == srcCount && std::equal(srcTable, srcTable + srcCount * 4, dstTable);
    for (Uint32 i = 0; i < 256; ++i)
        map[i] = same ? Uint8(i) : i < srcCount ? Uint8(FindNearestColor(EntryValue(srcTable + i * 4), dstTable, dstCount)) : 0;
    Uint32 trans = 0;
    // Without a match trans is 0, a real index, so the loop must test hasTrans before comparing
    // with it.
    const bool hasTrans = FindColorIndex(transparent, srcTable, srcCount, &trans);
    for (Int32 y = 0; y < height; ++y) {
        const Uint8* s = src + std::size_t(y) * srcRowBytes;
        Uint8* d = dst + std::size_t(y) * dstRowBytes;
        for (Int32 x = 0; x < width; ++x)
            if (!hasTrans || s[x] != trans)
                d[x] = map[s[x]];
    }
}

} // namespace UGraphics

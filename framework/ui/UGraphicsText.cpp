// Text in drawing contexts. Text is Mac Roman everywhere; it is turned into
// Unicode only here, for the font, and measured the same way it is drawn.
#include "framework/ui/UGraphics.h"

#include "framework/base/UError.h"
#include "framework/base/UMacRoman.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using platform::graphics::Box;
using platform::graphics::Font;
using platform::graphics::FontSpec;
using platform::graphics::Region;

namespace {

// Text is translated and drawn in pieces of this many bytes, so a line of
// any length needs no larger buffer.
constexpr Uint32 kPiece = 4096;

Font& FontOf(SGraphicsContext* ctx)
{
    if (!ctx->font)
        UGraphics::SetFontDesc(ctx, nullptr);
    return *ctx->font;
}

void Select(SGraphicsContext* ctx, const char* face, Int32 size, Int32 weight, bool italic, bool underline,
            bool strikeOut)
{
    FontSpec spec;
    spec.family = UMacRoman::ToUTF8(face, Uint32(std::strlen(face)));
    Int32 px = size < 0 ? -size : size;
    spec.pixelSize = px ? px : 12; // 0 asks for the default height
    spec.bold = weight >= 600;
    spec.italic = italic;
    spec.underline = underline;
    spec.strikeOut = strikeOut;
    auto font = platform::graphics::OpenFont(spec);
    if (!font)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    ctx->font = std::move(font);
    ctx->fontFace = face;
    ctx->fontWeight = weight;
}

// The table of the context's font's advances by byte (SGraphicsContext).
class Advances {
public:
    explicit Advances(SGraphicsContext* ctx) : mFont(FontOf(ctx)), mTable(TableOf(ctx)) {}
    const Int32* Table() const { return mTable; }
    Int32 operator()(Uint8 b) { return mTable[b] >= 0 ? mTable[b] : Ask(b); }

private:
    static Int32* TableOf(SGraphicsContext* ctx)
    {
        const std::shared_ptr<Font>& font = ctx->font;
        auto& kept = ctx->advances;
        const auto same = [&](const SGraphicsContext::SByteAdvances& k) {
            return !k.font.owner_before(font) && !font.owner_before(k.font);
        };
        if (ctx->advancesLast < kept.size() && same(kept[ctx->advancesLast]))
            return kept[ctx->advancesLast].advance.data();
        Uint32 i = 0;
        while (i < kept.size() && !same(kept[i]))
            i++;
        if (i == kept.size()) {
            if (kept.size() < kKeptAdvances)
                kept.emplace_back();
            else
                i = ctx->advancesNext++ % kKeptAdvances;
            kept[i].font = font;
            kept[i].advance.fill(kAdvanceNotAsked);
        }
        ctx->advancesLast = i;
        return kept[i].advance.data();
    }
    // A font that fails leaves the byte not asked.
    Int32 Ask(Uint8 b)
    {
        const Int32 a = std::max(0, mFont.Advance(UMacRoman::ToUnicode(b)));
        mTable[b] = a;
        return a;
    }

    Font& mFont;
    Int32* mTable;
};

Int64 Width(Advances& advance, const Uint8* t, Uint32 n)
{
    Int64 w = 0;
    for (Uint32 i = 0; i < n; ++i)
        w += advance(t[i]);
    return w;
}

Int32 Width(Font& f, const Uint8* t, Uint32 n)
{
    Int32 w = 0;
    for (Uint32 i = 0; i < n; ++i)
        w += f.Advance(UMacRoman::ToUnicode(t[i]));
    return w;
}

// Draws Mac Roman text with its pen starting at x on the baseline.
Int32 DrawRun(SGraphicsContext* ctx, Int32 x, Int32 baseline, const Uint8* t, Uint32 n)
{
    Font& f = FontOf(ctx);
    char32_t buf[256];
    Int32 advance = 0;
    while (n) {
        const Uint32 k = std::min<Uint32>(n, 256);
        for (Uint32 i = 0; i < k; ++i)
            buf[i] = UMacRoman::ToUnicode(t[i]);
        advance += ctx->device->DrawText(f, {x + advance, baseline}, buf, k);
        t += k;
        n -= k;
    }
    return advance;
}

// How many leading bytes fit a width: from a first guess of width / average
// character width, corrected one byte at a time.
Uint32 Fitting(Font& f, const Uint8* t, Uint32 length, Uint32 width)
{
    if (!t || !length || !width)
        return 0;
    const Uint32 avg = Uint32(std::max(1, f.AverageWidth()));
    Uint32 n = std::min(width / avg, length);
    Int64 w = Width(f, t, n);
    if (w == Int64(width))
        return n;
    if (w > Int64(width)) {
        while (n > 0 && w > Int64(width))
            w -= f.Advance(UMacRoman::ToUnicode(t[--n]));
        return n;
    }
    while (n + 1 <= length) {
        const Int64 next = w + f.Advance(UMacRoman::ToUnicode(t[n]));
        if (next > Int64(width))
            break;
        w = next;
        ++n;
    }
    return n;
}

bool IsWhite(Uint8 c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

struct BoxLine {
    Uint32 start, length;
};

// Word-wrapped lines of a text box: CR, LF and CR LF end a line; a line
// breaks after the last space that fits; a word wider than the box stays
// whole on its own line.
std::vector<BoxLine> LayoutBox(Font& f, const Uint8* t, Uint32 length, Int32 width)
{
    std::vector<BoxLine> lines;
    Uint32 i = 0;
    while (i < length) {
        Uint32 end = i;
        while (end < length && t[end] != '\r' && t[end] != '\n')
            ++end;
        // wrap the paragraph [i, end)
        Uint32 p = i;
        do {
            Uint32 fit = Fitting(f, t + p, end - p, Uint32(std::max(0, width)));
            Uint32 take;
            if (p + fit >= end) {
                take = end - p;
            } else {
                take = fit;
                while (take > 0 && t[p + take] != ' ' && t[p + take - 1] != ' ')
                    --take;
                if (take == 0) { // a long word: up to the next space
                    take = fit;
                    while (p + take < end && t[p + take] != ' ')
                        ++take;
                }
            }
            Uint32 len = take;
            while (len > 0 && t[p + len - 1] == ' ')
                --len;
            lines.push_back({p, len});
            p += take;
            while (p < end && t[p] == ' ')
                ++p;
        } while (p < end);
        i = end;
        if (i < length && t[i] == '\r')
            ++i;
        if (i < length && t[i] == '\n')
            ++i;
    }
    return lines;
}

Int32 AlignX(const SRect& r, Int32 w, Uint32 flags)
{
    if (flags & kAlignRight)
        return r.right - w;
    if (flags & kAlignCenterH)
        return Int32((Int64(r.left) + r.right - w) / 2);
    return r.left;
}

Int32 AlignTop(const SRect& r, Int32 h, Uint32 flags)
{
    if (flags & kAlignBottom)
        return r.bottom - h;
    if (flags & kAlignCenterV)
        return Int32((Int64(r.top) + r.bottom - h) / 2);
    return r.top;
}

// Narrows the clip to a logical rectangle while one call draws.
class StClipTo {
public:
    StClipTo(SGraphicsContext* ctx, const SRect& r) : mCanvas(*ctx->device)
    {
        if (const Region* c = mCanvas.Clip())
            mSaved = *c;
        mHad = mCanvas.Clip() != nullptr;
        UGraphics::ClipRect(ctx, r);
    }
    ~StClipTo() { mCanvas.SetClip(mHad ? &mSaved : nullptr); }

private:
    platform::graphics::Canvas& mCanvas;
    Region mSaved;
    bool mHad = false;
};

const Uint8* Bytes(const void* p)
{
    return static_cast<const Uint8*>(p);
}

} // namespace

namespace UGraphics {

Uint32 GetFontName(const SFontFace& face, char* buffer, Uint32 bufferSize)
{
    if (!buffer || !bufferSize)
        return 0;
    char name[32];
    UFont::FaceName(face, name);
    const Uint32 n = std::min<Uint32>(Uint32(std::strlen(name)), bufferSize - 1);
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
    return n;
}

void SetFont(SGraphicsContext* ctx, const SFontFace& face, Uint32, Int32 size, Int32 style)
{
    SFontDesc d;
    UFont::Build(d, face, size, style);
    Select(ctx, d.faceName, d.height, d.weight, d.italic, d.underline, d.strikeOut);
    ctx->fontSize = size;
    ctx->fontStyle = style;
}

void SetFontStyle(SGraphicsContext* ctx, Int32 style)
{
    const std::string face = ctx->fontFace.empty() ? std::string("MS Sans Serif") : ctx->fontFace;
    Select(ctx, face.c_str(), -ctx->fontSize, (style & kFontBold) ? 700 : 0, style & kFontItalic,
           style & kFontUnderline, style & kFontStrikeOut);
    ctx->fontStyle = style;
}

void SetFontDesc(SGraphicsContext* ctx, const SFontDesc* desc)
{
    const SFontDesc& d = desc ? *desc : *UFont::GetDefault();
    Select(ctx, d.faceName, d.height, d.weight, d.italic, d.underline, d.strikeOut);
    const SColor c{d.color[0], d.color[1], d.color[2]};
    SetColor(ctx, c);
    ctx->fontSize = d.size;
    ctx->fontStyle = d.style;
}

Int32 GetFontHeight(SGraphicsContext* ctx)
{
    return FontOf(ctx).Height();
}

Int32 GetFontAscent(SGraphicsContext* ctx)
{
    return FontOf(ctx).Ascent();
}

Int32 GetLineHeight(SGraphicsContext* ctx)
{
    Font& f = FontOf(ctx);
    return f.Ascent() + f.Descent() + f.ExternalLeading();
}

Int32 GetCharWidth(SGraphicsContext* ctx, Uint16 ch, Uint32)
{
    return FontOf(ctx).Advance(ch < 0x100 ? UMacRoman::ToUnicode(Uint8(ch)) : char32_t(ch));
}

Int32 GetTextWidth(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32)
{
    if (!text || !length)
        return 0;
    Advances advance(ctx);
    // a width past 32 bits is told as the most they hold
    return Int32(std::min<Int64>(Width(advance, Bytes(text), length), INT32_MAX));
}

Uint32 GetLineBreak(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32 width)
{
    SLineFit fit;
    return GetLineBreak(ctx, text, length, width, fit);
}

// The fitting count is found from the line's start and stops after the
// first CR that fits, so a line costs the bytes it holds whatever their
// widths: a run of CRs, or of bytes without width, is not measured again for
// every line it makes. Bytes are summed eight at a time while they fit, hold
// no CR and have all been asked, then one at a time.
Uint32 GetLineBreak(SGraphicsContext* ctx, const void* text, Uint32 length, Uint32 width, SLineFit& fit)
{
    fit.lineWidth = -1;
    if (!text || !length)
        return 0;
    const Uint8* t = Bytes(text);
    if (t[0] == '\r')
        return 1; // alone on its line, whether it fits or not
    if (!width)
        return 1;
    Advances advance(ctx);
    const Int32* table = advance.Table();
    Int64 w = fit.knownWidth;
    Uint32 f = std::min(fit.known, length);
    while (length - f >= 8) {
        Uint64 x;
        std::memcpy(&x, t + f, 8);
        x ^= 0x0D0D0D0D0D0D0D0DULL; // a CR is a zero byte now
        if ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL)
            break;
        const Uint8* b = t + f;
        const Int64 next = w + table[b[0]] + table[b[1]] + table[b[2]] + table[b[3]] + table[b[4]] + table[b[5]] +
                           table[b[6]] + table[b[7]];
        if (next > Int64(width) || next < w)
            break;
        w = next;
        f += 8;
    }
    while (f < length) {
        w += advance(t[f]);
        if (w > Int64(width))
            break;
        if (t[f++] == '\r')
            return f;
    }
    if (f >= length) {
        fit.lineWidth = w;
        return length;
    }
    if (f == 0)
        return 1;
    // after the last space that fits, eight bytes at a time back to one
    Uint32 i = f;
    while (i >= 8) {
        Uint64 x;
        std::memcpy(&x, t + i - 8, 8);
        x ^= 0x2020202020202020ULL; // a space is a zero byte now
        if ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL)
            break;
        i -= 8;
    }
    for (; i > 0; i--)
        if (t[i - 1] == ' ')
            return i;
    return f;
}

Uint32 GetCharsInWidth(SGraphicsContext* ctx, const void* text, Uint32 count, Uint32 x, bool* leftHalf)
{
    bool dummy;
    bool& lh = leftHalf ? *leftHalf : dummy;
    if (!text || !count) {
        lh = true;
        return 0;
    }
    Font& f = FontOf(ctx);
    const Uint8* t = Bytes(text);
    const Uint32 w0 = Uint32(std::max(0, f.Advance(UMacRoman::ToUnicode(t[0]))));
    if (x <= w0) {
        if (x >= w0 / 2) {
            lh = false;
            return 1;
        }
        lh = true;
        return 0;
    }
    // m: the characters that lie wholly left of x
    Uint32 m = 0;
    Int64 e = 0;
    while (m < count) {
        const Int64 next = e + f.Advance(UMacRoman::ToUnicode(t[m]));
        if (next > Int64(x))
            break;
        e = next;
        ++m;
    }
    if (m >= count) {
        lh = false;
        return count;
    }
    const Int64 c = f.Advance(UMacRoman::ToUnicode(t[m]));
    if (Int64(x) < e + c / 2) {
        lh = true;
        return m;
    }
    lh = false;
    return m + 1;
}

Int32 GetTextBoxHeight(SGraphicsContext* ctx, const SRect& r, const void* text, Uint32 length, Uint32, Uint32)
{
    if (!text || !length)
        return 0;
    Font& f = FontOf(ctx);
    return Int32(LayoutBox(f, Bytes(text), length, r.Width()).size()) * f.Height();
}

void DrawTextLine(SGraphicsContext* ctx, const SRect& rect, const void* text, Uint32 length, Uint32, Uint32 flags)
{
    if (!text || !length)
        return;
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    Font& f = FontOf(ctx);
    const Uint8* t = Bytes(text);
    const Int32 x = AlignX(r, Width(f, t, length), flags);
    const Int32 top = AlignTop(r, f.Height(), flags);
    DrawRun(ctx, x, top + f.Ascent(), t, length);
}

void DrawTruncText(SGraphicsContext* ctx, const SRect& rect, const void* text, Uint32 length, Uint32, Uint32 flags)
{
    if (!text || !length)
        return;
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    Font& f = FontOf(ctx);
    const Uint8* t = Bytes(text);
    static const Uint8 kDots[3] = {'.', '.', '.'};
    Int32 w = Width(f, t, length);
    Uint32 keep = length;
    bool dots = false;
    if (w > r.Width()) {
        const Int32 dotsWidth = Width(f, kDots, 3);
        keep = Fitting(f, t, length, Uint32(std::max(0, r.Width() - dotsWidth)));
        w = Width(f, t, keep) + dotsWidth;
        dots = true;
    }
    StClipTo clip(ctx, r);
    const Int32 x = AlignX(r, w, flags);
    const Int32 base = AlignTop(r, f.Height(), flags) + f.Ascent();
    Int32 adv = DrawRun(ctx, x, base, t, keep);
    if (dots)
        DrawRun(ctx, x + adv, base, kDots, 3);
}

void DrawTextBox(SGraphicsContext* ctx, const SRect& rect, const SRect*, const void* text, Uint32 length, Uint32,
                 Uint32 justification)
{
    if (!text || !length)
        return;
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    Font& f = FontOf(ctx);
    const Uint8* t = Bytes(text);
    const Uint32 align = justification == kJustRight ? kAlignRight : justification == kJustCenter ? kAlignCenterH : 0;
    Int32 y = r.top;
    for (const BoxLine& l : LayoutBox(f, t, length, r.Width())) {
        DrawRun(ctx, AlignX(r, Width(f, t + l.start, l.length), align), y + f.Ascent(), t + l.start, l.length);
        y += f.Height();
    }
}

void DrawTextLines(SGraphicsContext* ctx, const SRect& rect, const void* text, Uint32, const Uint32* lineStarts,
                   Uint32 firstLine, Uint32 endLine, Int32 lineHeight, Uint32 justification)
{
    if (!text || !lineStarts || firstLine >= endLine)
        return;
    StOriginOffset off(ctx);
    const SRect r = off.Map(rect);
    Font& f = FontOf(ctx);
    const Uint8* t = Bytes(text);
    ctx->textAlign = justification == kJustRight ? 1 : justification == kJustCenter ? 2 : 0;
    for (Uint32 i = firstLine; i < endLine; ++i) {
        const Uint32 start = lineStarts[i];
        Uint32 n = lineStarts[i + 1] > start ? lineStarts[i + 1] - start : 0;
        const Uint8* line = t + start;
        const Int32 base = r.top + Int32(i) * lineHeight + f.Ascent();
        Int32 x = r.left;
        if (ctx->textAlign) {
            while (n > 0 && IsWhite(line[n - 1]))
                --n;
            const Int32 w = Width(f, line, n);
            x = ctx->textAlign == 1 ? r.right - w : Int32((Int64(r.left) + r.right) / 2) - w / 2;
        } else if (n > 0 && line[n - 1] == '\r') {
            --n;
        }
        // translated and drawn a bounded piece at a time
        for (Uint32 done = 0; done < n;) {
            const Uint32 k = std::min(kPiece, n - done);
            x += DrawRun(ctx, x, base, line + done, k);
            done += k;
        }
    }
}

} // namespace UGraphics

/*
 * Loads icons, picks the member of an icon list closest in size to a rectangle, and draws it,
 * lightened or darkened on request. UGraphics::DrawIcon maps the rectangle and goes through
 * DrawRef to Draw, which reads the list, aligns the member and passes its pixels to UGraphics.
 * Member indexes start at 1, and 0 lets Draw choose. List bytes are used only while a
 * StHandleLocker is in scope. An icon from Load belongs to the caller until Release.
 */
#include "framework/ui/UIcon.h"

#include "framework/base/UError.h"

#include <algorithm>

namespace {

// Unsigned subtraction would wrap, so the smaller value is always taken from the larger.
Uint32 Diff(Uint32 a, Uint32 b)
{
    return a > b ? a - b : b - a;
}

// Returns 0 when the list is empty or cannot be read. The distance adds the differences in height
// and width: for 20 by 20, a 16 by 16 member scores 8 and beats a 32 by 32 one at 24. The earlier
// member wins a tie.
Uint32 BestIndex(const Uint8* data, Uint32 size, Uint32 w, Uint32 h)
{
    Uint32 count;
    if (!UIconList::ReadCount(data, size, count) || count == 0)
        return 0;
    if (count == 1)
        return 1;
    Uint32 best = 0, bestDist = 0xFFFFFFFF;
    for (Uint32 i = 1; i <= count; ++i) {
        // Member records follow the header back to back, width then height, high byte first.
        const Uint8* r = data + UIconList::kHeaderSize + (i - 1) * UIconList::kMemberSize;
        const Uint32 mw = (Uint32(r[0]) << 24) | (Uint32(r[1]) << 16) | (Uint32(r[2]) << 8) | r[3];
        const Uint32 mh = (Uint32(r[4]) << 24) | (Uint32(r[5]) << 16) | (Uint32(r[6]) << 8) | r[7];
        const Uint32 d = Diff(mh, h) + Diff(mw, w);
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Lighten moves a byte into 128 to 255 (200 gives 228); any other value halves it (200 gives 100).
Uint8 Transform(Uint8 b, Uint16 t)
{
    return t == kIconTransformLighten ? Uint8(b / 2 + 128) : Uint8(b / 2);
}

} // namespace

namespace UIcon {

SIconRef Load(Int32 id)
{
    auto* ref = new SRezItemRef;
    try {
        if (!URez::LoadItem(*ref, kIconType, Uint32(id))) {
            URez::ReleaseRef(*ref);
            delete ref;
            return nullptr;
        }
    } catch (...) {
        URez::ReleaseRef(*ref);
        delete ref;
        throw;
    }
    return ref;
}

void Release(SIconRef icon)
{
    if (!icon)
        return;
    URez::ReleaseRef(*icon);
    delete icon;
}

// The colour and pen size set here stay in the context afterwards.
void DrawPlaceholder(SGraphicsContext* ctx, const SRect& r)
{
    SColor c;
    UGraphics::GetSystemColor(6, c);
    UGraphics::SetColor(ctx, c);
    UGraphics::SetPenSize(ctx, 1);
    UGraphics::FrameRect(ctx, r);
    UGraphics::DrawLine(ctx, {r.left, r.top, r.right, r.bottom}, 0);
    UGraphics::DrawLine(ctx, {r.right - 1, r.top, r.left - 1, r.bottom}, 0);
}

void Draw(SHandle list, Uint32 index, SGraphicsContext* ctx, const SRect& rect, Uint16 alignFlags, Uint16 transform)
{
    FailNil(ctx);
    if (!list) {
        DrawPlaceholder(ctx, rect);
        return;
    }
    StHandleLocker lock(list);
    const Uint8* data = lock.Data();
    const Uint32 size = UMemory::GetHandleSize(list);
    Uint32 count = 0;
    SIconMember m;
    if (index == 0)
        index = BestIndex(data, size, Uint32(rect.Width()), Uint32(rect.Height()));
    // BestIndex may have returned 0, so the index is tested again. ReadCount also supplies the
    // count MemberPixmap needs.
    if (!UIconList::ReadCount(data, size, count) || index == 0 || !UIconList::ReadMember(data, size, index, m)) {
        DrawPlaceholder(ctx, rect);
        return;
    }
    SPixmap pm = UIconList::MemberPixmap(data, count, m);
    // The member keeps its own size; Align only positions it within rect.
    SRect place{rect.left, rect.top, rect.left + pm.width, rect.top + pm.height};
    URect::Align(place, alignFlags, rect);
    Uint32 transparent = m.transparent;
    // pm.colors may point here, so the table must last until the drawing calls below.
    Uint8 table[256 * 4];
    if (pm.depth <= 8 && (transform == kIconTransformLighten || transform == kIconTransformDarken)) {
        const Uint32 n = std::min<Uint32>(Uint32(pm.colorCount), 256);
        for (Uint32 i = 0; i < n * 4; ++i)
            table[i] = Transform(pm.colors[i], transform);
        pm.colors = table;
        pm.colorCount = Int32(n);
        // The transparent value goes through the same change as the table, byte by byte, or it
        // would no longer equal its entry.
        Uint8 t[4] = {Uint8(transparent), Uint8(transparent >> 8), Uint8(transparent >> 16), Uint8(transparent >> 24)};
        transparent = 0;
        for (int i = 3; i >= 0; --i)
            transparent = (transparent << 8) | Transform(t[i], transform);
    }
    if (m.flags & 1)
        UGraphics::DrawPixelsTrans(ctx, {place.left, place.top}, pm, {0, 0}, pm.width, pm.height, transparent);
    else
        UGraphics::DrawPixels(ctx, {place.left, place.top}, pm, {0, 0}, pm.width, pm.height);
}

// A null icon draws nothing, while an icon without data gets the placeholder from Draw.
void DrawRef(SIconRef icon, SGraphicsContext* ctx, const SRect& r, Uint16 alignFlags, Uint16 transform)
{
    if (!icon)
        return;
    Draw(icon->data, 0, ctx, r, alignFlags, transform);
}

void GetSize(SHandle list, Uint32 index, Uint32* width, Uint32* height)
{
    FailNil(list);
    StHandleLocker lock(list);
    SIconMember m;
    if (!UIconList::ReadMember(lock.Data(), UMemory::GetHandleSize(list), index, m))
        Fail(kErrorClassGeneral, kErrorBadIconList);
    if (width)
        *width = m.width;
    if (height)
        *height = m.height;
}

Uint32 GetBestIndex(SHandle list, Uint32, const SRect& r)
{
    if (!list)
        return 0;
    StHandleLocker lock(list);
    return BestIndex(lock.Data(), UMemory::GetHandleSize(list), Uint32(r.Width()), Uint32(r.Height()));
}

} // namespace UIcon

namespace UGraphics {

void DrawIcon(SIconRef icon, SGraphicsContext* ctx, const SRect& r, Uint16 alignFlags, Uint16 transform)
{
    FailNil(ctx);
    StOriginOffset off(ctx);
    UIcon::DrawRef(icon, ctx, off.Map(r), alignFlags, transform);
}

} // namespace UGraphics

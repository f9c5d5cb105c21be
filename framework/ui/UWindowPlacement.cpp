// Where windows go: the work area and the placement kinds (centred, the
// alert position, corners, staggered, kept inside, clear of floating windows).
#include "framework/ui/UWindowPrivate.h"

using namespace UWindowPrivate;

namespace {

// Gap between the area's edge and a window put in a corner; a staggered window that does not fit
// falls back to the top left one.
constexpr Int32 kCornerMargin = 10;
constexpr Int32 kStaggerStep = 20;

// Tests only the right and bottom edges, frame included, since staggering moves that way. A
// resizable window is cut down, but not below its minimum size; otherwise corner is set and the
// caller replaces r, dropping any width already cut.
void FitStaggered(SWindowRecord* record, const SRect& area, SRect& r, bool& corner)
{
    const bool resizable = (record->options & kWindowResizable) != 0;
    if (r.right + record->rightInset > area.right) {
        // With area.right 1000, rightInset 4 and r.left 700, cut is 296: a resizable window takes
        // that width if minWidth is at most 296.
        const Int32 cut = area.right - record->rightInset - r.left;
        if (resizable && cut >= record->minWidth)
            r.right = r.left + cut;
        else
            corner = true;
    }
    if (corner)
        return;
    if (r.bottom + record->bottomInset > area.bottom) {
        const Int32 cut = area.bottom - record->bottomInset - r.top;
        if (resizable && cut >= record->minHeight)
            r.bottom = r.top + cut;
        else
            corner = true;
    }
}

// Each axis first shifts the whole window, frame included, and shortens it only if the opposite
// edge then sticks out. In an area from 0 to 800 with side insets of 4, content at 700 to 900
// shifts by -104 to 596 to 796.
void KeepInside(SWindowRecord* record, const SRect& area, SRect& r)
{
    if (r.left - record->leftInset < area.left) {
        URect::Offset(r, area.left - (r.left - record->leftInset), 0);
        if (r.right + record->rightInset > area.right)
            r.right = area.right - record->rightInset;
    } else if (r.right + record->rightInset > area.right) {
        URect::Offset(r, area.right - (r.right + record->rightInset), 0);
        if (r.left - record->leftInset < area.left)
            r.left = area.left + record->leftInset;
    }
    if (r.top - record->topInset < area.top) {
        URect::Offset(r, 0, area.top - (r.top - record->topInset));
        if (r.bottom + record->bottomInset > area.bottom)
            r.bottom = area.bottom - record->bottomInset;
    } else if (r.bottom + record->bottomInset > area.bottom) {
        URect::Offset(r, 0, area.bottom - (r.bottom + record->bottomInset));
        if (r.top - record->topInset < area.top)
            r.top = area.top + record->topInset;
    }
}

// The strict comparisons let windows share an edge: one ending at 100 and one starting at 100 do
// not overlap.
bool Overlap(const SRect& a, const SRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One floating window's push: the first allowed of the moves, in order.
void ClearOf(SRect& f, const SRect& g, const SRect& area)
{
    const Int32 w = f.right - f.left, h = f.bottom - f.top;
    struct SMove {
        Int32 dx, dy;
        bool allowed;
    };
    // Distances that bring f edge to edge with g. For f at 100 to 300 and g at 250 to 350, left is
    // 50 and right is 250, so the shorter move left is tried first.
    const Int32 left = f.right - g.left, right = g.right - f.left;
    const Int32 up = f.bottom - g.top, down = g.bottom - f.top;
    SMove horizontal[2] = {{-left, 0, area.left <= g.left - w}, {right, 0, g.right + w <= area.right}};
    if (right < left)
        std::swap(horizontal[0], horizontal[1]);
    SMove vertical[2] = {{0, -up, area.top <= g.top - h}, {0, down, g.bottom + h <= area.bottom}};
    if (down < up)
        std::swap(vertical[0], vertical[1]);
    // A g no wider than it is tall is dodged sideways first, a wider one vertically. If no move
    // has room, f stays where it is.
    const bool tall = (g.right - g.left) <= (g.bottom - g.top);
    const SMove order[4] = {tall ? horizontal[0] : vertical[0], tall ? horizontal[1] : vertical[1],
                            tall ? vertical[0] : horizontal[0], tall ? vertical[1] : horizontal[1]};
    for (const SMove& m : order)
        if (m.allowed) {
            URect::Offset(f, m.dx, m.dy);
            return;
        }
}

} // namespace

void UWindow::GetWorkArea(SRect& out)
{
    const auto a = Display().GetWorkArea();
    out = {a.left, a.top, a.right, a.bottom};
}

// Works out content bounds without moving the window; true means they differ from the current
// ones.
bool UWindow::GetPlacedBounds(SWindowRecord* record, Uint16 kind, const SRect& area, SRect& out)
{
    Check(record);
    SRect c;
    GetBounds(record, c);
    const Int32 w = c.right - c.left, h = c.bottom - c.top;
    SRect r = c;
    auto moveTo = [&](Int32 left, Int32 top) { r = {left, top, left + w, top + h}; };
    const Int32 centreLeft = (area.left + area.right - w) / 2;
    const Int32 centreTop = (area.top + area.bottom - h) / 2;
    switch (kind) {
    case kPlaceCentre: moveTo(centreLeft, centreTop); break;
    case kPlaceCentreH: moveTo(centreLeft, c.top); break;
    case kPlaceCentreV: moveTo(c.left, centreTop); break;
    // In an area from 0 to 900, a height of 300 gives a top of 200: a third of the free height
    // goes above.
    case kPlaceAlert: moveTo(centreLeft, (area.top + area.bottom - h) / 3); break;
    case kPlaceTopLeft: moveTo(area.left + kCornerMargin, area.top + kCornerMargin + record->topInset); break;
    case kPlaceTopRight:
        moveTo(area.right - kCornerMargin - w, area.top + kCornerMargin + record->topInset);
        break;
    case kPlaceBottomLeft: moveTo(area.left + kCornerMargin, area.bottom - kCornerMargin - h); break;
    case kPlaceBottomRight: moveTo(area.right - kCornerMargin - w, area.bottom - kCornerMargin - h); break;
    case kPlaceStagger: {
        URect::Offset(r, kStaggerStep, kStaggerStep);
        bool corner = false;
        FitStaggered(record, area, r, corner);
        if (corner)
            moveTo(area.left + kCornerMargin, area.top + kCornerMargin + record->topInset);
        break;
    }
    case kPlaceClearFloating: {
        if (IsZoomed(record))
            break;
        // The frame has to clear the floating windows too, so the pushes work on the outer rect
        // and the insets come off again afterwards. The work area limits them, not the area passed
        // in.
        SRect f = Outer(record, c);
        SRect workArea;
        GetWorkArea(workArea);
        // The pushes add up: each floating window is tested against f as the earlier ones left it.
        for (SWindowRecord* other : GetAllWindows()) {
            if (!other || other == record || other->layer != kLayerFloating || !IsVisible(other))
                continue;
            SRect g;
            GetNormalBounds(other, g);
            if (Overlap(f, g))
                ClearOf(f, g, workArea);
        }
        r = {f.left + record->leftInset, f.top + record->topInset, f.right - record->rightInset,
             f.bottom - record->bottomInset};
        break;
    }
    default: KeepInside(record, area, r); break;
    }
    out = r;
    return r != c;
}

bool UWindow::GetAutoBounds(SWindowRecord* record, Uint16 kind, Uint16, SRect& out)
{
    Check(record);
    SRect area;
    GetWorkArea(area);
    return GetPlacedBounds(record, kind, area, out);
}

// The point has no influence: out receives the current bounds and the result is false.
bool UWindow::GetZoomBounds(SWindowRecord* record, const SPoint&, SRect& out)
{
    GetBounds(record, out);
    return false;
}

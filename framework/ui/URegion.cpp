/*
 * Wraps the platform's Region for the framework. Calls that change or measure a region pass it
 * through FailNil first, while ContainsPoint and IsEmpty accept null as an empty region. New and
 * Clone return a region that the caller must give to Dispose.
 */
#include "framework/ui/URegion.h"

#include "framework/base/UError.h"
#include "platform/graphics/region.h"

#include <new>

using platform::graphics::Box;
using platform::graphics::Region;

namespace {

Box ToBox(const SRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Turns a false result from a combining call into the framework's memory failure.
void Check(bool ok)
{
    if (!ok)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
}

} // namespace

namespace URegion {

void Init() {}
void Commit(SRegion) {}

SRegion New()
{
    // The nothrow form returns null, so a failed allocation is reported through Fail and not as
    // std::bad_alloc.
    SRegion r = new (std::nothrow) Region;
    if (!r)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    return r;
}

SRegion Clone(SRegion region)
{
    FailNil(region);
    SRegion r = New();
    *r = *region;
    return r;
}

// Null is allowed, since delete ignores it.
void Dispose(SRegion region)
{
    delete region;
}

void GetBounds(SRegion region, SRect& out)
{
    FailNil(region);
    Box b = region->Bounds();
    out = {b.left, b.top, b.right, b.bottom};
}

void MoveTo(SRegion region, const SPoint& p)
{
    FailNil(region);
    Box b = region->Bounds();
    // Shifts by the distance from the current bounds: a corner at (10, 10) sent to (15, 8) moves
    // by (5, -2).
    region->Offset(p.x - b.left, p.y - b.top);
}

void Offset(SRegion region, Int32 dx, Int32 dy)
{
    FailNil(region);
    region->Offset(dx, dy);
}

void Union(SRegion region, SRegion other)
{
    FailNil(region);
    FailNil(other);
    Check(region->Union(*other));
}

void AddRect(SRegion region, const SRect& r)
{
    FailNil(region);
    Check(region->UnionBox(ToBox(r)));
}

void SetRect(SRegion region, const SRect& r)
{
    FailNil(region);
    region->SetBox(ToBox(r));
}

void SetEmpty(SRegion region)
{
    FailNil(region);
    region->SetEmpty();
}

bool ContainsPoint(SRegion region, const SPoint& p)
{
    return region && region->Contains(p.x, p.y);
}

bool IsEmpty(SRegion region)
{
    return !region || region->IsEmpty();
}

void Intersect(SRegion region, SRegion other)
{
    FailNil(region);
    FailNil(other);
    Check(region->Intersect(*other));
}

void Subtract(SRegion region, SRegion other)
{
    FailNil(region);
    FailNil(other);
    Check(region->Subtract(*other));
}

} // namespace URegion

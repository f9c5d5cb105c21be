// Regions: sets of pixels for clipping, update areas and drag outlines, in
// the coordinates of their user. A region is owned by whoever made it.
#pragma once

#include "framework/ui/URect.h"

namespace platform::graphics {
class Region;
}

typedef platform::graphics::Region* SRegion;

namespace URegion {
    void Init();                 // start-up hook; nothing to do
    void Commit(SRegion region); // after a drag region is built; nothing to do
    // Creating or combining fails with 3/101 when memory runs out; the region
    // keeps its old contents then.
    SRegion New();
    SRegion Clone(SRegion region);
    void Dispose(SRegion region);
    void GetBounds(SRegion region, SRect& out);
    void MoveTo(SRegion region, const SPoint& topLeft);
    void Offset(SRegion region, Int32 dx, Int32 dy);
    void Union(SRegion region, SRegion other);
    void AddRect(SRegion region, const SRect& r);
    void SetRect(SRegion region, const SRect& r);
    void SetEmpty(SRegion region);
    bool ContainsPoint(SRegion region, const SPoint& p);
    bool IsEmpty(SRegion region);
    void Intersect(SRegion region, SRegion other);
    void Subtract(SRegion region, SRegion other);
}

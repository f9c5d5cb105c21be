// What a view that holds other views passes on to them, written once for
// the container, the tabbed view and the scroller: the pointer (enter, move,
// leave), a lost capture, sizing by the children's flags, hits to the
// owner, where a child lies (its origin, window offset and visible part),
// the state, enabling, focus steps, and the after-draw and movie calls.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/CView.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/URect.h"

namespace UChildViews {

// Enter, move or leave, as the child's inside flag and where the pointer is say.
void TrackPointer(CView& child, bool inside, const SMouseEvent& local);
// A pointer that left the holder leaves the child too, when it was inside.
void LeavePointer(CView* child, const SMouseEvent& local);
// The held capture is cleared first, then the child hears it is lost.
void LoseCapture(CView*& captured);

// The child's rectangle once its holder grew by dw, dh, as its sizing
// flags say; Resize sets it when the child has any.
SRect Resized(const CView& child, Int32 dw, Int32 dh);
void Resize(CView& child, Int32 dw, Int32 dh);

// The holder's owner receives the child's hit.
void PassHit(CView& holder, CView* child, const SHitRecord* hit);
// A child whose coordinates start at origin inside the holder: its screen
// origin, its offset in the window, and the visible part of it (within
// area, when the children show only there).
void GetOrigin(CView& holder, const SPoint& origin, Int32& h, Int32& v);
void GetWindowOffset(CView& holder, const SPoint& origin, SPoint& out);
void GetVisibleBounds(CView& holder, const SRect* area, const SPoint& origin, SRect& out);

// The holder's state and its enabling, when there is a child.
void PassState(CView* child, Uint16 state);
void PassEnabled(CView* child, bool enabled);
// Tab or Shift+Tab for the child: true when the focus moved within it.
bool StepFocus(CView* child, bool next);
void AfterDraw(CView* child);
void MovieEvent(CView* child, const void* event);

} // namespace UChildViews

/*
 * Turns reports of a user's window move into group movement and edge snapping. The first UserMoved
 * with the button down records the starting frame and collects the windows touching it; later ones
 * shift those followers by the leader's latest step. UserMoveEnded computes the snapped frame,
 * applies it, carries the group along and only then clears the drag state. Item 1 of mGroup is the
 * leader, mLeaderRect is the frame the followers last caught up with, and mAttached remembers
 * contacts so that sounds mark changes only.
 */
#include "framework/ui/CWindowSnapper.h"

#include "framework/base/USound.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindowPrivate.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The values index the sides in mAttached directly and the work-area slots after adding 8, so
// their order is fixed.
enum Edge { kLeft, kTop, kRight, kBottom };

Int32& EdgeOf(SRect& r, Edge e)
{
    switch (e) {
    case kLeft: return r.left;
    case kTop: return r.top;
    case kRight: return r.right;
    default: return r.bottom;
    }
}

// Moving shifts the rect so the edge takes the value; sizing moves the edge.
void SetEdge(SRect& r, Edge e, Int32 value, bool moving, bool& changed)
{
    Int32& edge = EdgeOf(r, e);
    if (edge == value)
        return;
    // With left 10, right 110 and a target of 118 for the right edge, moving gives 18..118 and
    // sizing gives 10..118.
    const Int32 d = value - edge;
    if (moving) {
        if (e == kLeft || e == kRight)
            URect::Offset(r, d, 0);
        else
            URect::Offset(r, 0, d);
    } else {
        edge = value;
    }
    changed = true;
}

// Flush edges share a coordinate, and the strict tests on the other axis demand a real common
// stretch; the last test adds windows that meet only at a corner. Overlapping windows do not
// touch.
bool Touch(const SRect& a, const SRect& b)
{
    if ((a.left == b.right || a.right == b.left) && a.top < b.bottom && a.bottom > b.top)
        return true;
    if ((a.top == b.bottom || a.bottom == b.top) && a.left < b.right && a.right > b.left)
        return true;
    return (a.right == b.left && a.top == b.bottom) || (a.left == b.right && a.top == b.bottom) ||
           (a.left == b.right && a.bottom == b.top) || (a.right == b.left && a.bottom == b.top);
}

// Zero is left out: an edge already flush needs no snap. A negative distance means the edge lies
// on the other side.
bool Within(Int32 d, Int32 limit)
{
    return d > 0 && d <= limit;
}

} // namespace

CWindowSnapper& CWindowSnapper::Get()
{
    static CWindowSnapper snapper;
    return snapper;
}

void CWindowSnapper::SetOptions(bool enabled, Uint32 snapSound, Uint32 unsnapSound)
{
    mEnabled = enabled;
    mSnapSound = snapSound;
    mUnsnapSound = unsnapSound;
}

bool CWindowSnapper::IsLive(SWindowRecord* window) const
{
    // Looks the pointer up without dereferencing it, so a window already destroyed can be asked
    // about.
    const auto all = UWindow::GetAllWindows();
    return window && std::find(all.begin(), all.end(), window) != all.end();
}

bool CWindowSnapper::Excluded(SWindowRecord* w)
{
    // Reads through the pointer, so callers rule out null first.
    return w->layer == kLayerModal || !UWindow::IsVisible(w) || UWindow::IsCollapsed(w) || UWindow::IsZoomed(w);
}

bool CWindowSnapper::IsEligible(SWindowRecord* w) const
{
    return w && !Excluded(w) && !RectOf(w).IsEmpty();
}

SRect CWindowSnapper::RectOf(SWindowRecord* window)
{
    SRect r;
    UWindow::GetNormalBounds(window, r);
    return r;
}

void CWindowSnapper::BeginGroupDrag(SWindowRecord* window)
{
    StartGroup(window, RectOf(window));
}

// Takes the frame as a parameter because UserMoved learns of a drag after the window has left its
// neighbours; contact must be tested where the drag began.
void CWindowSnapper::StartGroup(SWindowRecord* window, const SRect& rect)
{
    mGroup.Clear();
    mRestackPending = true;
    mLeader = window;
    mLeaderRect = rect;
    // The leader must be first: MoveGroup treats item 1 as the leader and starts its followers at
    // 2.
    mGroup.AddItem(window);
    CollectGroup(window, mLeaderRect);
    UpdateAttachments(window, mLeaderRect, false, true);
}

// Spreads from window to window: if A touches B and B touches C, C joins even when it is nowhere
// near A. The membership test ends the recursion, since list indexes start at 1 and 0 means
// absent.
void CWindowSnapper::CollectGroup(SWindowRecord* window, const SRect& rect)
{
    if (!IsEligible(window))
        return;
    for (SWindowRecord* w : UWindow::GetAllWindows()) {
        if (w == window || mGroup.GetItemIndex(w) != 0 || !IsEligible(w))
            continue;
        const SRect wr = RectOf(w);
        if (Touch(rect, wr)) {
            mGroup.AddItem(w);
            CollectGroup(w, wr);
        }
    }
}

void CWindowSnapper::BeginDrag(SWindowRecord* window)
{
    UpdateAttachments(window, RectOf(window), false, true);
}

// A partial end empties the group but keeps the leader and the contacts, so the window goes on
// alone; a full end forgets both as well.
void CWindowSnapper::EndDrag(bool full)
{
    if (mLeader) {
        mRestackPending = false;
        mGroup.Clear();
        mLeaderRect = {};
        if (full)
            mLeader = nullptr;
    }
    if (full)
        std::fill(std::begin(mAttached), std::end(mAttached), false);
}

void CWindowSnapper::FollowLeader(SWindowRecord* window)
{
    if (window != mLeader || mGroup.GetCount() <= 1)
        return;
    MoveGroup(mLeader, mLeaderRect);
    // Advanced after every step, so the next call moves the followers by the new distance only.
    mLeaderRect = RectOf(mLeader);
}

void CWindowSnapper::MoveGroup(SWindowRecord* leader, const SRect& oldRect)
{
    const SRect now = RectOf(leader);
    const Int32 dx = now.left - oldRect.left, dy = now.top - oldRect.top;
    if (dx == 0 && dy == 0)
        return;
    // On the first real step each follower is given the previous member, starting with the leader,
    // as its place in the stacking order, and the leader is raised afterwards. Later steps pass
    // null here.
    SWindowRecord* behind = mRestackPending ? static_cast<SWindowRecord*>(mGroup.GetItem(1)) : nullptr;
    bool changed = false;
    const auto all = UWindow::GetAllWindows();
    for (Uint32 i = 2; i <= mGroup.GetCount();) {
        auto* follower = static_cast<SWindowRecord*>(mGroup.GetItem(i));
        // The list lookup comes first because the other tests need a window that still exists.
        // After a removal the next item slides into slot i, so i stays put.
        if (std::find(all.begin(), all.end(), follower) == all.end() || !UWindow::IsVisible(follower) ||
            UWindow::IsCollapsed(follower) || UWindow::IsZoomed(follower)) {
            mGroup.RemoveItemAt(i);
            changed = true;
            continue;
        }
        SRect r = RectOf(follower);
        URect::Offset(r, dx, dy);
        // AdjustRect refuses this window meanwhile, so a follower placed by the group cannot snap
        // on its own.
        mMoving = follower;
        UWindow::SetLocation(follower, {r.left, r.top}, behind);
        if (mRestackPending)
            behind = follower;
        ++i;
    }
    if (mRestackPending) {
        mRestackPending = false;
        UWindow::BringToFront(leader, true);
    }
    mMoving = nullptr;
    // Losing a follower can cut off windows that were linked only through it, so the group is
    // collected again from the leader's present frame.
    if (changed)
        BeginGroupDrag(static_cast<SWindowRecord*>(mGroup.GetItem(1)));
}

bool CWindowSnapper::AdjustRect(SWindowRecord* window, SRect& r, bool moving)
{
    if (!window || Excluded(window) || r.IsEmpty() || window == mMoving)
        return false;
    SRect area;
    UWindow::GetWorkArea(area);
    // The neighbours travel with a group's leader, so it snaps to the work area alone and its
    // window contacts are left as they were.
    if (window == mLeader && mGroup.GetCount() > 1) {
        const bool s = SnapToWorkArea(r, area, moving);
        UpdateAttachments(window, r, true, false);
        return s;
    }
    bool byWindow = false;
    // Each window works on the frame as the previous ones left it.
    for (SWindowRecord* w : UWindow::GetAllWindows())
        if (w != window && IsEligible(w) && SnapToWindow(r, RectOf(w), moving))
            byWindow = true;
    bool byArea = false;
    // A move shifts the whole frame, so a work-area snap could pull it off the window it just met.
    // Sizing moves single edges, and both kinds may apply.
    if (!byWindow || !moving)
        byArea = SnapToWorkArea(r, area, moving);
    // Comes last, so that contacts and sounds reflect the final frame.
    UpdateAttachments(window, r, true, true);
    return byWindow || byArea;
}

bool CWindowSnapper::Constrain(SWindowRecord*, SRect&)
{
    return false;
}

// Closes small overlaps or gaps first, then lines up the ends of edges that are flush. Changes r
// in place and returns whether anything was altered.
bool CWindowSnapper::SnapToWindow(SRect& r, const SRect& o, bool moving)
{
    bool changed = false;
    SRect overlap;
    if (URect::Intersect(r, o, overlap)) {
        // Overlaps of 1 to 8 are undone: with r.right 105 and o.left 100, the right edge goes back
        // to 100. A deeper overlap is taken as wanted and stays.
        if (Within(r.right - o.left, kSnapOverlap))
            SetEdge(r, kRight, o.left, moving, changed);
        else if (Within(o.right - r.left, kSnapOverlap))
            SetEdge(r, kLeft, o.right, moving, changed);
        if (Within(r.bottom - o.top, kSnapOverlap))
            SetEdge(r, kBottom, o.top, moving, changed);
        else if (Within(o.bottom - r.top, kSnapOverlap))
            SetEdge(r, kTop, o.bottom, moving, changed);
    } else if (r.top < o.bottom && r.bottom > o.top) {
        // The windows share a vertical range, so the horizontal gap counts: r.right 90 and o.left
        // 100 leave 10, within 12, and the edges meet.
        if (Within(o.left - r.right, kSnapDistance))
            SetEdge(r, kRight, o.left, moving, changed);
        else if (Within(r.left - o.right, kSnapDistance))
            SetEdge(r, kLeft, o.right, moving, changed);
    } else if (r.left < o.right && r.right > o.left) {
        if (Within(o.top - r.bottom, kSnapDistance))
            SetEdge(r, kBottom, o.top, moving, changed);
        else if (Within(r.top - o.bottom, kSnapDistance))
            SetEdge(r, kTop, o.bottom, moving, changed);
    } else {
        struct SCorner {
            Int32 dx, dy;
            Edge h;
            Int32 hValue;
            Edge v;
            Int32 vValue;
        };
        // Neither range overlaps, so the windows lie diagonally. Both gaps must be 1 to 8, tighter
        // than the 12 for sides, and the corners then meet with no further alignment.
        const SCorner corners[4] = {
            {o.left - r.right, r.top - o.bottom, kRight, o.left, kTop, o.bottom},
            {r.left - o.right, r.top - o.bottom, kLeft, o.right, kTop, o.bottom},
            {r.left - o.right, o.top - r.bottom, kLeft, o.right, kBottom, o.top},
            {o.left - r.right, o.top - r.bottom, kRight, o.left, kBottom, o.top},
        };
        for (const SCorner& c : corners)
            if (Within(c.dx, kSnapOverlap) && Within(c.dy, kSnapOverlap)) {
                SetEdge(r, c.h, c.hValue, moving, changed);
                SetEdge(r, c.v, c.vValue, moving, changed);
                return true;
            }
    }
    // Alignment along a shared edge.
    auto near = [](Int32 d) { return d != 0 && std::abs(d) <= kSnapDistance; };
    if (r.right == o.left || r.left == o.right) {
        if (near(o.top - r.top))
            SetEdge(r, kTop, o.top, moving, changed);
        else if (near(o.bottom - r.top))
            SetEdge(r, kTop, o.bottom, moving, changed);
        else if (near(o.bottom - r.bottom))
            SetEdge(r, kBottom, o.bottom, moving, changed);
        else if (near(o.top - r.bottom))
            SetEdge(r, kBottom, o.top, moving, changed);
        // A move can also change the size here. With r at 0..100 and o at 0..103, the bottoms
        // align by shifting r to 3..103; this step then pulls the top back to 0, so both ends
        // match.
        if (moving) {
            if (near(o.top - r.top)) {
                r.top += o.top - r.top;
                changed = true;
            } else if (near(o.bottom - r.bottom)) {
                r.bottom += o.bottom - r.bottom;
                changed = true;
            }
        }
    } else if (r.bottom == o.top || r.top == o.bottom) {
        if (near(o.left - r.left))
            SetEdge(r, kLeft, o.left, moving, changed);
        else if (near(o.right - r.left))
            SetEdge(r, kLeft, o.right, moving, changed);
        else if (near(o.right - r.right))
            SetEdge(r, kRight, o.right, moving, changed);
        else if (near(o.left - r.right))
            SetEdge(r, kRight, o.left, moving, changed);
        if (moving) {
            if (near(o.left - r.left)) {
                r.left += o.left - r.left;
                changed = true;
            } else if (near(o.right - r.right)) {
                r.right += o.right - r.right;
                changed = true;
            }
        }
    }
    return changed;
}

// Distance counts both ways: an edge 10 beyond the work area snaps just like one 10 short of it.
bool CWindowSnapper::SnapToWorkArea(SRect& r, const SRect& w, bool moving)
{
    bool changed = false;
    if (std::abs(r.left - w.left) <= kSnapDistance)
        SetEdge(r, kLeft, w.left, moving, changed);
    if (std::abs(w.right - r.right) <= kSnapDistance)
        SetEdge(r, kRight, w.right, moving, changed);
    if (std::abs(r.top - w.top) <= kSnapDistance)
        SetEdge(r, kTop, w.top, moving, changed);
    if (std::abs(w.bottom - r.bottom) <= kSnapDistance)
        SetEdge(r, kBottom, w.bottom, moving, changed);
    return changed;
}

// Compares the contacts of r with the remembered ones, stores the new state and plays at most one
// sound. Without withSound it only sets the starting state, so contacts present when a drag begins
// stay silent.
void CWindowSnapper::UpdateAttachments(SWindowRecord* window, const SRect& r, bool withSound, bool withWindows)
{
    if (!window || Excluded(window) || (mSnapSound == 0 && mUnsnapSound == 0))
        return;
    bool on = false, off = false;
    auto store = [&](int index, bool value, bool counts) {
        if (mAttached[index] == value)
            return;
        mAttached[index] = value;
        if (counts)
            (value ? on : off) = true;
    };
    if (withWindows) {
        // Gathered over all windows before storing; otherwise a window that does not touch would
        // erase another's contact.
        bool sides[4] = {}, corners[4] = {};
        for (SWindowRecord* w : UWindow::GetAllWindows()) {
            if (w == window || !IsEligible(w))
                continue;
            const SRect o = RectOf(w);
            if (o.top < r.bottom && o.bottom > r.top) {
                if (o.right == r.left)
                    sides[kLeft] = true;
                else if (o.left == r.right)
                    sides[kRight] = true;
            } else if (o.left < r.right && o.right > r.left) {
                if (o.bottom == r.top)
                    sides[kTop] = true;
                else if (o.top == r.bottom)
                    sides[kBottom] = true;
            } else if (r.right == o.left && r.top == o.bottom) {
                corners[0] = true; // top-right
            } else if (r.left == o.right && r.top == o.bottom) {
                corners[1] = true; // top-left
            } else if (r.left == o.right && r.bottom == o.top) {
                corners[2] = true; // bottom-left
            } else if (r.right == o.left && r.bottom == o.top) {
                corners[3] = true; // bottom-right
            }
        }
        for (Edge e : {kLeft, kRight, kTop, kBottom})
            store(e, sides[e], true);
        // A corner adds no sound of its own next to a touching side.
        const Edge beside[4][2] = {{kRight, kTop}, {kLeft, kTop}, {kLeft, kBottom}, {kRight, kBottom}};
        // Relies on the sides being stored just above: corner 0, top-right, is silent if the right
        // or top side now touches.
        for (int c = 0; c < 4; ++c)
            store(4 + c, corners[c], !mAttached[beside[c][0]] && !mAttached[beside[c][1]]);
    }
    SRect w;
    UWindow::GetWorkArea(w);
    bool area[4] = {};
    if (r.left == w.left)
        area[kLeft] = true;
    else if (r.right == w.right)
        area[kRight] = true;
    if (r.top == w.top)
        area[kTop] = true;
    else if (r.bottom == w.bottom)
        area[kBottom] = true;
    for (Edge e : {kLeft, kRight, kTop, kBottom})
        store(8 + e, area[e], true);
    if (!withSound)
        return;
    // A new contact outranks a lost one, so sliding from one window straight to another plays the
    // snap sound when one is set.
    if (on && mSnapSound)
        USound::Play(nullptr, mSnapSound);
    else if (off && mUnsnapSound)
        USound::Play(nullptr, mUnsnapSound);
}

void CWindowSnapper::UserMoved(SWindowRecord* window, bool buttonDown)
{
    if (!mEnabled || !IsLive(window))
        return;
    if (!mTracking) {
        if (!buttonDown)
            return;
        // The move began with the frame where the window was last known.
        mTracking = window;
        // The record still holds the bounds from before this move, while GetBounds gives the
        // current ones; their difference in size tells sizing from moving.
        mTrackStart = UWindowPrivate::Outer(window, window->bounds);
        SRect now;
        UWindow::GetBounds(window, now);
        // A window sized by its border, or moved with Alt, goes alone.
        const bool sizing = now.Width() != window->bounds.Width() || now.Height() != window->bounds.Height();
        if (sizing || UKeyboard::IsAltDown())
            UpdateAttachments(window, mTrackStart, false, true);
        else
            StartGroup(window, mTrackStart);
    }
    // Reports about other windows, such as followers being shifted, must not disturb the drag.
    if (window != mTracking)
        return;
    // Pressing Alt midway drops the group for the rest of the drag, as nothing collects it again
    // on release of the key.
    if (UKeyboard::IsAltDown())
        EndDrag(false);
    else
        FollowLeader(window);
}

void CWindowSnapper::UserMoveEnded(SWindowRecord* window)
{
    if (!mTracking || window != mTracking) {
        EndDrag(true);
        return;
    }
    SRect r = RectOf(window);
    // An unchanged size means a move, which shifts the frame when snapping; otherwise only the
    // snapped edges go.
    const bool moving =
        r.right - r.left == mTrackStart.right - mTrackStart.left && r.bottom - r.top == mTrackStart.bottom - mTrackStart.top;
    if (AdjustRect(window, r, moving)) {
        // Read before SetBounds, because the followers must move by exactly the distance the snap
        // adds.
        const SRect old = RectOf(window);
        // Snapping works on the outer frame, while SetBounds takes the area inside the insets: a
        // frame left of 100 with an inset of 4 gives 104.
        UWindow::SetBounds(window, {r.left + window->leftInset, r.top + window->topInset, r.right - window->rightInset,
                                    r.bottom - window->bottomInset});
        if (window == mLeader && mGroup.GetCount() > 1)
            MoveGroup(window, old);
    }
    mTracking = nullptr;
    EndDrag(true);
}

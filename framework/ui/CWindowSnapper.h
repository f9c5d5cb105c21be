// Window snapping: while the user moves or sizes a window, its edges snap to
// the other windows' edges and to the work area's; windows whose edges touch
// move together when one of them is dragged by its title bar (Alt drags it
// alone). The window manager moves windows here, so a user's move is seen
// after the fact: the group follows live and the snap applies at release.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/ui/UWindow.h"

enum : Uint32 {
    kSnapSoundId = 137,
    kUnsnapSoundId = 138,
};

enum : Int32 {
    kSnapOverlap = 8,
    kSnapDistance = 12,
};

class CWindowSnapper {
public:
    static CWindowSnapper& Get();

    bool IsEnabled() const { return mEnabled; }
    void SetOptions(bool enabled, Uint32 snapSound, Uint32 unsnapSound);
    void BeginGroupDrag(SWindowRecord* window);
    void BeginDrag(SWindowRecord* window);
    void EndDrag(bool full);
    void FollowLeader(SWindowRecord* window);
    bool AdjustRect(SWindowRecord* window, SRect& rect, bool moving);
    bool Constrain(SWindowRecord* window, SRect& rect);

    // The window layer's hooks: a move the user made (button 1 held or not)
    // and the end of it.
    void UserMoved(SWindowRecord* window, bool buttonDown);
    void UserMoveEnded(SWindowRecord* window);

    SWindowRecord* GetLeader() const { return mLeader; }
    Uint32 GroupSize() const { return mGroup.GetCount(); }
    // The twelve contacts: sides left, top, right, bottom; corners top-right,
    // top-left, bottom-left, bottom-right; work-area sides left, top, right, bottom.
    const bool* GetAttachments() const { return mAttached; }

    static bool SnapToWindow(SRect& r, const SRect& other, bool moving);
    static bool SnapToWorkArea(SRect& r, const SRect& area, bool moving);

private:
    bool IsLive(SWindowRecord* window) const;
    bool IsEligible(SWindowRecord* window) const;
    static bool Excluded(SWindowRecord* window);
    void StartGroup(SWindowRecord* window, const SRect& rect);
    void CollectGroup(SWindowRecord* window, const SRect& rect);
    void MoveGroup(SWindowRecord* leader, const SRect& oldRect);
    void UpdateAttachments(SWindowRecord* window, const SRect& r, bool withSound, bool withWindows);
    static SRect RectOf(SWindowRecord* window);

    bool mEnabled = false;
    Uint32 mSnapSound = 0, mUnsnapSound = 0;
    bool mRestackPending = false;
    SWindowRecord* mLeader = nullptr;
    SRect mLeaderRect;
    bool mAttached[12] = {};
    SWindowRecord* mMoving = nullptr;
    CPtrList mGroup;
    // The window the user is moving and its frame when the move began.
    SWindowRecord* mTracking = nullptr;
    SRect mTrackStart;
};

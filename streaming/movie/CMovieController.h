// The controller bar under a movie: play and pause, a slider that shows the
// time and the downloaded part, the custom button and a grow handle. It
// reports its actions to the view's filter first, as a movie controller does;
// a filter that answers true has handled the action itself.
#pragma once

#include "framework/ui/URect.h"
#include "framework/ui/UWindow.h"

#include <cstdint>

class CMovie;

class CMovieController {
public:
    enum : std::int16_t {
        kActionActivate = 3,
        kActionDeactivate = 4,
        kActionPlay = 8,              // params: the rate (0 pauses), as an Int32 value
        kActionGoToTime = 12,         // params: Int64 milliseconds
        kActionSetLooping = 21,       // params: bool value
        kActionGetLooping = 22,       // params: bool*
        kActionSetGrowBoxBounds = 25, // params: const SRect*
        kActionControllerSizeChanged = 26,
        kActionSetUseBadge = 36,
        kActionSetFlags = 38, // params: Int32 value
        kActionGetFlags = 39, // params: Int32*; the answer is also the result
        kActionBadgeClick = 44,
        kActionCustomButtonClick = 60, // params: const SMovieEvent*
    };
    enum : Uint32 { kTopLeftMovie = 1, kScaleMovieToFit = 2, kNotVisible = 8 };
    enum : Int32 { kFlagsUseCustomButton = 0x20 };
    static constexpr Int32 kBarHeight = 16;
    static constexpr Int32 kButtonWidth = 18;

    using TActionFilter = bool (*)(CMovieController* controller, std::int16_t action, void* params, void* refCon);

    CMovieController(CMovie& movie, const SRect& rect, Uint32 creationFlags);

    // Showing or hiding the bar changes the bounds by it: the filter is told.
    void SetVisible(bool visible);
    bool IsVisible() const { return mVisible; }
    // The movie and, when visible, the bar under it.
    SRect GetBoundsRect() const;
    void SetBoundsRect(const SRect& rect);
    void SetActionFilter(TActionFilter filter, void* refCon);
    // Carries the action out (after the filter); the result of a get action.
    Int32 DoAction(std::int16_t action, std::intptr_t params = 0);

    // A click, move or key for the bar; true when the bar took it.
    bool IsPlayerEvent(const SMovieEvent& event);
    // Draws the bar into the window, within clip (window coordinates).
    void Draw(SWindowRecord* window, const SRect& clip);
    bool IsActive() const { return mActive; }

    // The bar's parts, window coordinates.
    SRect BarRect() const;
    SRect PlayButtonRect() const;
    SRect SliderRect() const;
    SRect CustomButtonRect() const;
    SRect GrowRect() const;

private:
    bool Filter(std::int16_t action, void* params);
    void Resize(Int32 width, Int32 height);

    CMovie& mMovie;
    SRect mMovieRect;
    bool mVisible;
    bool mActive = true;
    Int32 mFlags = 0;
    bool mHasGrowBounds = false;
    SRect mGrowBounds;
    bool mBadge = false;
    TActionFilter mFilter = nullptr;
    void* mRefCon = nullptr;
    enum class Drag { None, Slider, Grow } mDrag = Drag::None;
    SPoint mDragStart;
    SRect mDragRect;
};

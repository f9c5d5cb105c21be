/*
 * Draws the control bar under a movie and turns mouse events on it into actions. Bar clicks and
 * outside callers meet in DoAction, which offers an action to the installed filter before carrying
 * it out. mDrag remembers, from press to release, whether the slider or the grow handle is held.
 * The parts of the bar are not stored: their rectangles are worked out from mMovieRect, the flags
 * and the grow bounds at each use, so drawing and hit testing agree. The movie is borrowed and
 * must outlive the controller.
 */
#include "streaming/movie/CMovieController.h"

#include "framework/ui/UGraphics.h"
#include "platform/graphics/canvas.h"
#include "streaming/movie/CMovie.h"

#include <algorithm>

namespace {

bool Inside(const SRect& r, Int32 x, Int32 y)
{
    // Right and bottom edges lie outside, so a point on the border of two neighbouring parts
    // belongs to one of them only.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

SRect Intersect(const SRect& a, const SRect& b)
{
    SRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges here; they are turned into the plain empty
    // rectangle.
    if (r.IsEmpty())
        return {};
    return r;
}

platform::graphics::Box ToBox(const SRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

constexpr platform::graphics::Pixel kFace = 0xD4D0C8, kShadow = 0x808080, kDark = 0x404040, kLight = 0xFFFFFF,
                                    kLoaded = 0x9CB4D8, kTrack = 0xF0F0F0, kInk = 0x000000, kDim = 0x909090;

} // namespace

// The rectangle given is the picture's alone. A visible bar is added below it, unlike in
// SetBoundsRect, where the bar is taken out of the rectangle.
CMovieController::CMovieController(CMovie& movie, const SRect& rect, Uint32 creationFlags)
    : mMovie(movie), mVisible(!(creationFlags & kNotVisible))
{
    mMovieRect = rect;
    mMovie.SetBox(mMovieRect);
}

void CMovieController::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    // The movie keeps its box; the bounds gain or lose the bar under it, and
    // the filter hears of it so that a view can make room.
    mVisible = visible;
    // Sent after mVisible has changed, so a filter that asks for the bounds gets the new ones.
    DoAction(kActionControllerSizeChanged);
}

SRect CMovieController::GetBoundsRect() const
{
    SRect r = mMovieRect;
    if (mVisible) {
        r.bottom += kBarHeight;
        // A sound alone still has a bar of some width to press.
        if (r.Width() < 4 * kButtonWidth)
            r.right = r.left + 4 * kButtonWidth;
    }
    // The widening touches only this result; mMovieRect keeps the picture's true width.
    return r;
}

void CMovieController::SetBoundsRect(const SRect& rect)
{
    SRect movie = rect;
    // A rectangle lower than the bar leaves a picture of height zero instead of a negative one.
    if (mVisible)
        movie.bottom = std::max(movie.top, movie.bottom - kBarHeight);
    // The picture shrinks to the top left corner, and a visible bar then takes the minimum width
    // from GetBoundsRect, whatever width was asked for.
    if (mMovie.GetInfo().naturalWidth == 0)
        movie = SRect{rect.left, rect.top, rect.left, rect.top}; // nothing to show
    mMovieRect = movie;
    mMovie.SetBox(movie);
}

void CMovieController::SetActionFilter(TActionFilter filter, void* refCon)
{
    mFilter = filter;
    mRefCon = refCon;
}

bool CMovieController::Filter(std::int16_t action, void* params)
{
    // True means that the filter has dealt with the action; without a filter the answer is false.
    return mFilter && mFilter(this, action, params, mRefCon);
}

Int32 CMovieController::DoAction(std::int16_t action, std::intptr_t params)
{
    // A filter that answers true stops the action here: no state changes and the result is 0. For
    // the two getters this also means that the caller's variable is not written by the code below.
    if (Filter(action, reinterpret_cast<void*>(params)))
        return 0;
    // The meaning of params depends on the action: a number, a truth value, or a pointer carried
    // as an integer, which must match the type cast to in its case.
    switch (action) {
    case kActionActivate: mActive = true; break;
    case kActionDeactivate: mActive = false; break;
    case kActionPlay:
        if (params)
            mMovie.Start();
        else
            mMovie.Stop();
        break;
    case kActionGoToTime: mMovie.GoToTime(std::max<std::int64_t>(0, std::int64_t(params))); break;
    case kActionSetLooping: mMovie.SetLooping(params != 0); break;
    case kActionGetLooping:
        // The answer goes out both through the pointer and as the result, so a caller may pass
        // zero and use the result alone.
        if (auto* out = reinterpret_cast<bool*>(params))
            *out = mMovie.IsLooping();
        return mMovie.IsLooping();
    case kActionSetGrowBoxBounds:
        // An empty rectangle takes the grow handle away; a null pointer leaves the present
        // setting.
        if (auto* r = reinterpret_cast<const SRect*>(params)) {
            mGrowBounds = *r;
            mHasGrowBounds = !r->IsEmpty();
        }
        break;
    case kActionSetUseBadge: mBadge = params != 0; break;
    case kActionSetFlags: mFlags = Int32(params); break;
    case kActionGetFlags:
        if (auto* out = reinterpret_cast<Int32*>(params))
            *out = mFlags;
        return mFlags;
    // Actions without a case, such as the size change notice, exist for the filter and change
    // nothing here.
    default: break;
    }
    return 0;
}

SRect CMovieController::BarRect() const
{
    SRect b = GetBoundsRect();
    return SRect{b.left, b.bottom - kBarHeight, b.right, b.bottom};
}

SRect CMovieController::PlayButtonRect() const
{
    SRect bar = BarRect();
    return SRect{bar.left, bar.top, bar.left + kButtonWidth, bar.bottom};
}

SRect CMovieController::GrowRect() const
{
    SRect bar = BarRect();
    // An absent handle is a rectangle of no width at the bar's right end, so the custom button can
    // still line up with its left edge.
    if (!mHasGrowBounds)
        return SRect{bar.right, bar.top, bar.right, bar.bottom};
    return SRect{bar.right - kBarHeight, bar.top, bar.right, bar.bottom};
}

SRect CMovieController::CustomButtonRect() const
{
    SRect grow = GrowRect();
    // Without the flag the button has no width, and the slider then reaches to the grow handle or
    // the end of the bar.
    if (!(mFlags & kFlagsUseCustomButton))
        return SRect{grow.left, grow.top, grow.left, grow.bottom};
    return SRect{grow.left - kButtonWidth, grow.top, grow.left, grow.bottom};
}

SRect CMovieController::SliderRect() const
{
    SRect play = PlayButtonRect();
    SRect custom = CustomButtonRect();
    // The slider takes what the other parts leave; on a bar too narrow for them its width is zero,
    // not negative.
    return SRect{play.right, play.top, std::max(play.right, custom.left), play.bottom};
}

void CMovieController::Resize(Int32 width, Int32 height)
{
    SRect r = GetBoundsRect();
    // The minimum is applied first and the grow bounds after it, so bounds smaller than the
    // minimum win.
    width = std::max(width, 4 * kButtonWidth);
    height = std::max(height, mVisible ? kBarHeight : 1);
    if (mHasGrowBounds) {
        width = std::min(width, mGrowBounds.Width());
        height = std::min(height, mGrowBounds.Height());
    }
    // The picture keeps its shape: the width leads.
    const platform::movie::Info& info = mMovie.GetInfo();
    Int32 barHeight = mVisible ? kBarHeight : 0;
    // For a picture, this replaces the height found above: 320 by 240 at width 400 gives 300, plus
    // the bar. The product is formed in 64 bits so that large sizes do not overflow.
    if (info.naturalWidth > 0 && info.naturalHeight > 0)
        height = Int32(std::int64_t(width) * info.naturalHeight / info.naturalWidth) + barHeight;
    SetBoundsRect(SRect{r.left, r.top, r.left + width, r.top + height});
    DoAction(kActionControllerSizeChanged);
}

bool CMovieController::IsPlayerEvent(const SMovieEvent& event)
{
    if (!mVisible || !mActive)
        return false;
    // A drag in progress is handled before the test for the bar, so the pointer may leave the bar
    // without losing it.
    if (event.what == kMsgMouseMove && mDrag != Drag::None) {
        if (mDrag == Drag::Slider) {
            SRect s = SliderRect();
            // The pointer is held to the slider's ends: on a slider from 20 to 220, x = 70 gives
            // 0.25, or 2500 ms of a 10000 ms movie, and x = 300 gives the end.
            double at = s.Width() > 0 ? double(std::clamp(event.x, s.left, s.right) - s.left) / s.Width() : 0;
            DoAction(kActionGoToTime, std::intptr_t(at * double(mMovie.DurationMs())));
        }
        // Moves during a grow drag are taken without effect; the new size is applied on release.
        return true;
    }
    if (event.what == kMsgMouseUp && mDrag != Drag::None) {
        // The size at the press plus the pointer's travel: 300 wide, pressed at x = 290 and
        // released at x = 340, asks for 350.
        if (mDrag == Drag::Grow)
            Resize(mDragRect.Width() + event.x - mDragStart.x, mDragRect.Height() + event.y - mDragStart.y);
        mDrag = Drag::None;
        return true;
    }
    if (event.what != kMsgMouseDown || event.button != kMouseButtonPrimary || !Inside(BarRect(), event.x, event.y))
        return false;
    if (Inside(PlayButtonRect(), event.x, event.y)) {
        // Passing through DoAction lets the filter see or stop a click just as it can a caller's
        // command.
        DoAction(kActionPlay, mMovie.IsPlaying() ? 0 : 1);
    } else if (Inside(CustomButtonRect(), event.x, event.y)) {
        // The filter takes a pointer it may write through, so it gets a copy and the caller's
        // event stays unchanged. The click has no action of its own here, so the filter's answer
        // is not used.
        SMovieEvent copy = event;
        Filter(kActionCustomButtonClick, &copy);
    } else if (Inside(GrowRect(), event.x, event.y)) {
        mDrag = Drag::Grow;
        mDragStart = SPoint{event.x, event.y};
        // The size at the press is kept because Resize must measure the pointer's whole travel
        // from it.
        mDragRect = GetBoundsRect();
    } else if (Inside(SliderRect(), event.x, event.y) && mMovie.DurationMs() > 0) {
        mDrag = Drag::Slider;
        SRect s = SliderRect();
        double at = s.Width() > 0 ? double(event.x - s.left) / s.Width() : 0;
        DoAction(kActionGoToTime, std::intptr_t(at * double(mMovie.DurationMs())));
    }
    // A primary press anywhere on the bar counts as handled, even on the slider of a movie without
    // a duration, where it does nothing.
    return true;
}

void CMovieController::Draw(SWindowRecord* window, const SRect& clip)
{
    if (!mVisible || !window)
        return;
    SRect bar = BarRect();
    SRect area = Intersect(bar, clip);
    // Leaves before BeginDraw when the clip misses the bar, so no drawing is begun that would need
    // an end.
    if (area.IsEmpty())
        return;
    SGraphicsContext* ctx = UWindow::BeginDraw(window, area);
    platform::graphics::Canvas* c = UGraphics::GetContextDC(ctx);
    if (c) {
        using platform::graphics::Brush;
        c->FillBox(ToBox(bar), Brush::Solid(kFace));
        c->FillBox(ToBox(SRect{bar.left, bar.top, bar.right, bar.top + 1}), Brush::Solid(kShadow));
        // An inactive controller, which also ignores the mouse, shows its symbols dimmed.
        const platform::graphics::Pixel ink = mActive ? kInk : kDim;
        // Play (a triangle) or pause (two bars).
        SRect p = PlayButtonRect();
        c->FrameBox(ToBox(p), Brush::Solid(kShadow));
        const Int32 cx = p.left + 6, cy = p.top + 3;
        if (mMovie.IsPlaying()) {
            c->FillBox({cx, cy, cx + 2, cy + 10}, Brush::Solid(ink));
            c->FillBox({cx + 5, cy, cx + 7, cy + 10}, Brush::Solid(ink));
        } else {
            platform::graphics::Point tri[3] = {{cx, cy}, {cx, cy + 10}, {cx + 7, cy + 5}};
            c->SetBrush(Brush::Solid(ink));
            c->FillPolygon(tri, 3);
        }
        // The slider: the track, the downloaded part shaded, the thumb at the time.
        SRect s = SliderRect();
        SRect track{s.left + 4, s.top + 6, s.right - 4, s.top + 11};
        // A slider of 8 pixels or less has no room left between the margins, so track and thumb
        // are left out.
        if (track.Width() > 0) {
            c->FillBox(ToBox(track), Brush::Solid(kTrack));
            // On a track 200 pixels wide, a quarter loaded shades 50.
            Int32 loaded = Int32(double(track.Width()) * std::clamp(mMovie.LoadedFraction(), 0.0, 1.0));
            c->FillBox({track.left, track.top, track.left + loaded, track.bottom}, Brush::Solid(kLoaded));
            c->FrameBox(ToBox(track), Brush::Solid(kShadow));
            double at = mMovie.DurationMs() > 0 ? double(mMovie.TimeMs()) / double(mMovie.DurationMs()) : 0;
            // The last pixel is at width - 1: on a track 201 wide, half the time puts the thumb's
            // centre at 100 and the end puts it at 200.
            Int32 x = track.left + Int32(std::clamp(at, 0.0, 1.0) * (track.Width() - 1));
            c->FillBox({x - 3, s.top + 3, x + 4, s.top + 14}, Brush::Solid(kLight));
            c->FrameBox({x - 3, s.top + 3, x + 4, s.top + 14}, Brush::Solid(kDark));
        }
        // The custom button: a down arrow.
        SRect b = CustomButtonRect();
        if (b.Width() > 0) {
            c->FrameBox(ToBox(b), Brush::Solid(kShadow));
            platform::graphics::Point arrow[3] = {{b.left + 4, b.top + 6}, {b.left + 14, b.top + 6}, {b.left + 9, b.top + 11}};
            c->SetBrush(Brush::Solid(ink));
            c->FillPolygon(arrow, 3);
        }
        // The grow handle: three diagonal lines.
        SRect g = GrowRect();
        if (g.Width() > 0) {
            c->SetPen({kShadow, 1});
            // The offsets 4, 8 and 12 from the bottom right corner give three parallel lines, each
            // longer than the one before.
            for (Int32 i = 4; i <= 12; i += 4)
                c->Line({g.right - 1 - i, g.bottom - 1}, {g.right - 1, g.bottom - 1 - i});
        }
    }
    // Stands outside the canvas test, so that the BeginDraw above is matched even when there was
    // no canvas to draw on.
    UWindow::EndDraw(window);
}

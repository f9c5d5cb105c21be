/*
 * Opens a movie from a URL, a block of memory or a file, places it with its controller bar in the
 * view and keeps it drawn. The open calls each build a CMovie and meet in AttachMovie, which
 * creates the controller, settles sizes by mSizeMode, applies the options and starts the frame
 * timer. From then on timer ticks draw due frames, AfterDraw repaints everything, and size changes
 * travel both ways between view and controller. CloseMovie takes it all down in a fixed order.
 * Views and mouse events use the owner's coordinates, while the movie and its bar use the
 * window's, so the handler's window offset is added at each crossing.
 */
#include "streaming/movie/CQuickTimeView.h"

#include "framework/base/CTempFile.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/ui/CViewHandler.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/graphics/canvas.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/movie/CMovie.h"
#include "streaming/movie/CMovieController.h"
#include "streaming/movie/CMovieSaveMenu.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Uint32 kUrlType = 0x75726C20; // 'url '
constexpr Uint32 kCreator = 0x4D524C43; // 'MRLC'
// Often enough for 50 frames a second; the player says which is due.
constexpr Uint32 kFrameTickMs = 15;

SRect Intersect(const SRect& a, const SRect& b)
{
    // Rects that do not meet give an inside-out result: 0..10 and 20..30 across make left 20 and
    // right 10. That becomes a zero rect, so callers can nest calls and test the end result with
    // IsEmpty.
    SRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? SRect{} : r;
}

} // namespace

// The unused bit is dropped here, so GetOptions does not report it: 0x2F is kept as 0x27.
CQuickTimeView::CQuickTimeView(CViewHandler* owner, const SRect& bounds, Uint16 sizeMode, Uint16 options)
    : CLaunchUrlView(owner, bounds), mOptions(Uint16(options & ~kOptionUnused)), mSizeMode(sizeMode)
{
    if (UQuickTime::sPresent)
        if (CWindow* window = GetHostWindow())
            UWindow::AttachMovie(window->GetRecord());
}

CQuickTimeView::~CQuickTimeView()
{
    CloseMovie();
}

void CQuickTimeView::SetMaxMovieSize(Uint32 width, Uint32 height)
{
    // Read when a movie is attached, so a limit set later does not resize one already open. Zero
    // leaves that side unlimited.
    mMaxWidth = width;
    mMaxHeight = height;
}

bool CQuickTimeView::IsMovieType(Uint32 type)
{
    // The file list keeps the first character in the lowest byte.
    const char code[4] = {char(type & 0xFF), char((type >> 8) & 0xFF), char((type >> 16) & 0xFF),
                          char((type >> 24) & 0xFF)};
    // The comparison is exact, case included, which is why MPEG, Mpeg and mpeg are listed apart.
    // "MPEG" arrives as 0x4745504D, with 'M' (0x4D) lowest.
    static const char* const kTypes[] = {"MPEG", "MPG ", "MPG2", "MPG3", "MPGa", "MPGv",
                                         "MPGx", "MooV", "Mpeg", "mpeg", "sooV"};
    for (const char* t : kTypes)
        if (std::memcmp(code, t, 4) == 0)
            return true;
    return false;
}

bool CQuickTimeView::OpenURL(const char* url)
{
    if (!UQuickTime::sPresent || !url)
        return false;
    CloseMovie();
    Orvix::SDataRefHandle handle;
    const std::size_t length = std::strlen(url);
    // The reference carries the URL's closing zero as well, hence length + 1.
    handle.bytes.assign(url, url + length + 1);
    // The scheme is ten characters long and matches in either case; such URLs get a data handler
    // connection in OpenDataRef.
    const bool own = length >= 10 && UText::CompareNoCaseN(url, "mirolan://", 10) == 0;
    return OpenDataRef(&handle, own);
}

bool CQuickTimeView::OpenDataRef(const Orvix::SDataRefHandle* handle, bool own)
{
    // Does not close what is open; OpenURL calls CloseMovie before coming here. The connection is
    // opened before the movie is made and is kept in mConnection for NotifyStreamEnded and
    // CloseMovie.
    CWindow* window = GetHostWindow();
    if (!handle || !window)
        return false;
    if (own)
        mConnection = UQuickTime::OpenDataHandler(*handle);
    std::int32_t error = 0;
    std::unique_ptr<CMovie> movie = CMovie::NewFromDataRef(*handle, kUrlType, error);
    if (!movie)
        return false; // the connection stays until CloseMovie
    if (IsVisible())
        movie->SetActive(true);
    return AttachMovie(window, std::move(movie));
}

bool CQuickTimeView::OpenData(const void* data, Uint32 size, Uint32 fileType)
{
    if (!UQuickTime::sPresent || !data || size == 0)
        return false;
    CloseMovie();
    // The bytes go to a temporary file, which the movie is then opened from. The member keeps that
    // file for as long as the movie is open. A short write, an exception from Append or a file
    // that does not open all end the same way: the file is dropped and the result is false.
    mTempFile = std::make_unique<CTempFile>();
    mTempFile->Create("Movie"_pstr, fileType, kCreator, false);
    bool written = false;
    try {
        written = mTempFile->Append(data, size);
    } catch (...) {
        written = false;
    }
    if (!written || !OpenMovieFile(mTempFile->GetFileRef())) {
        mTempFile.reset(); // its file goes with it
        return false;
    }
    return true;
}

bool CQuickTimeView::OpenMovieFile(const SFileRef* ref)
{
    // Leaves mTempFile alone, since OpenData passes that very file in here. The path is taken by
    // its length, so it need not end in a zero.
    CWindow* window = GetHostWindow();
    if (!ref || !ref->path || !window)
        return false;
    std::int32_t error = 0;
    std::unique_ptr<CMovie> movie = CMovie::NewFromFile(std::string(ref->path, ref->length), error);
    if (!movie)
        return false;
    if (IsVisible())
        movie->SetActive(true);
    return AttachMovie(window, std::move(movie));
}

// The common end of each open. The order matters: the old timer, controller and movie go first,
// the new movie is stored before the controller that refers to it, sizes are settled before the
// filter is set, and the timer starts last, when both objects are in place.
bool CQuickTimeView::AttachMovie(CWindow* window, std::unique_ptr<CMovie> movie)
{
    if (!window || !movie)
        return false;
    // A movie already here goes first, so that its player and timer never
    // outlive it (its temporary file and connection stay for the caller).
    UTimer::Dispose(mFrameTimer);
    mFrameTimer = nullptr;
    mController.reset();
    mMovie.reset();
    mHasPicture = false;
    UWindow::AttachMovie(window->GetRecord());
    SPoint offset;
    if (CViewHandler* h = GetHandler())
        h->GetWindowOffset(offset);
    // The movie box starts at the window's origin.
    SRect box = movie->GetBox();
    Int32 width = box.Width(), height = box.Height();
    // A movie with no width or height, such as a sound, keeps mHasPicture false; frames are then
    // not drawn and the mouse does not hit it.
    if (width != 0 && height != 0) {
        mHasPicture = true;
        FitMovieSize(box, width, height);
    }
    const SRect& b = GetBounds();
    SRect rect;
    rect.top = offset.y + b.top;
    rect.left = offset.x + b.left;
    rect.bottom = rect.top + height;
    rect.right = rect.left + width;
    mMovie = std::move(movie);
    // The bar is part of the movie's rect from the start when it is to show.
    const bool barShown = IsVisible() && (mOptions & kOptionController);
    mController = std::make_unique<CMovieController>(
        *mMovie, rect,
        CMovieController::kTopLeftMovie | CMovieController::kScaleMovieToFit |
            (barShown ? 0u : Uint32(CMovieController::kNotVisible)));
    // Mode 1 fits the movie to the view. Mode 2 fits the view to the movie, and mode 3 fits the
    // window as well. Other values leave the movie at its own, possibly limited, size and the view
    // as it is.
    switch (mSizeMode) {
    case 1:
        rect.right = rect.left + b.Width();
        rect.bottom = rect.top + b.Height();
        SetMovieRect(rect);
        break;
    case 2:
    case 3: {
        rect = GetMovieRect();
        if (mSizeMode == 3) {
            SRect content;
            UWindow::GetBounds(window->GetRecord(), content);
            // The movie's rect is in window coordinates, so its right and bottom already include
            // the view's offset and serve as the content's width and height.
            content.right = content.left + rect.right;
            content.bottom = content.top + rect.bottom - 1;
            window->SetWindowBounds(content);
        }
        const SRect& now = GetBounds(); // the window may have placed its view anew
        SetBounds(SRect{now.left, now.top, now.left + rect.Width(), now.top + rect.Height()});
        break;
    }
    default: break;
    }
    // Set only now, so size changes made while placing the movie do not come back through
    // SizeToMovie.
    mController->SetActionFilter(&CQuickTimeView::ActionFilter, this);
    if (!IsEnabled())
        mController->DoAction(CMovieController::kActionDeactivate);
    if (mOptions & kOptionGrowBox) {
        SRect area;
        UWindow::GetWorkArea(area);
        mController->DoAction(CMovieController::kActionSetGrowBoxBounds, std::intptr_t(&area));
    }
    if (mOptions & kOptionCustomButton) {
        // The flags are read first so that adding the custom button keeps those already set.
        Int32 flags = mController->DoAction(CMovieController::kActionGetFlags);
        mController->DoAction(CMovieController::kActionSetFlags, flags | CMovieController::kFlagsUseCustomButton);
    }
    if (mOptions & kOptionLoop)
        mController->DoAction(CMovieController::kActionSetLooping, 1);
    if (mOptions & kOptionBadge)
        mController->DoAction(CMovieController::kActionSetUseBadge, 1);
    if (IsVisible() && (mOptions & kOptionController))
        mController->SetVisible(true);
    mFrameTimer = UTimer::StartNew(&CView::TimerProc, static_cast<CView*>(this), kFrameTickMs, true);
    Refresh(GetBounds());
    return true;
}

// Shrinks the box to the limits and keeps its proportions; it does not enlarge. Each ratio says
// how far a side is over its limit, 0 when it fits or has none, and the larger one divides both
// sides. With limits 400 x 200, a box of 800 x 600 gives ratios 2 and 3, so the result is 266 x
// 200.
void CQuickTimeView::FitMovieSize(const SRect& box, Int32& width, Int32& height) const
{
    width = box.right - box.left;
    height = box.bottom - box.top;
    if (mMaxWidth == 0 && mMaxHeight == 0)
        return;
    const double wr = mMaxWidth && Uint32(width) > mMaxWidth ? double(width) / double(mMaxWidth) : 0;
    const double hr = mMaxHeight && Uint32(height) > mMaxHeight ? double(height) / double(mMaxHeight) : 0;
    if (wr == 0 && hr == 0)
        return;
    const double s = std::max(wr, hr);
    width = Int32(double(width) / s);
    height = Int32(double(height) / s);
}

// The rect that sizing works with: movie and visible bar together when the controller option is
// set, otherwise the movie box alone. SetMovieRect makes the same choice, so a rect read here can
// be written there. Needs an open movie and controller.
SRect CQuickTimeView::GetMovieRect() const
{
    if (mOptions & kOptionController) {
        SRect r = mController->GetBoundsRect();
        if (!mHasPicture)
            r.bottom -= 1;
        return r;
    }
    return mMovie->GetBox();
}

void CQuickTimeView::SetMovieRect(const SRect& rect)
{
    if (mOptions & kOptionController)
        mController->SetBoundsRect(rect);
    else
        mMovie->SetBox(rect);
}

// Moves the movie after the view. In modes 1 to 3 it also takes the view's size; otherwise it
// keeps its own. With offset (5, 0), a view at (10, 20) and a 320 x 256 movie in mode 0, the new
// rect is 15, 20, 335, 276.
bool CQuickTimeView::UpdateMovieBounds()
{
    if (!mMovie || !mController)
        return false;
    const SRect current = GetMovieRect();
    SPoint offset;
    if (CViewHandler* h = GetHandler())
        h->GetWindowOffset(offset);
    const SRect& b = GetBounds();
    SRect next;
    next.left = offset.x + b.left;
    next.top = offset.y + b.top;
    if (mSizeMode >= 1 && mSizeMode <= 3) {
        next.right = next.left + b.Width();
        next.bottom = next.top + b.Height();
    } else {
        next.right = next.left + current.Width();
        next.bottom = next.top + current.Height();
    }
    // Also ends the circle in which SetBounds leads here and a new movie rect leads back to
    // SetBounds through the filter.
    if (next == current)
        return false;
    SetMovieRect(next);
    if (mSizeMode == 2 || mSizeMode == 3) {
        // The controller may settle on a size other than the one asked for. In modes 2 and 3 the
        // view then takes the size it really has, and in mode 3 the window does too.
        const SRect after = GetMovieRect();
        if (after.right != next.right || after.bottom != next.bottom) {
            CWindow* window = GetHostWindow();
            if (mSizeMode == 3 && window) {
                SRect content;
                UWindow::GetBounds(window->GetRecord(), content);
                content.right = content.left + after.right;
                content.bottom = content.top + after.bottom;
                window->SetWindowBounds(content);
            }
            SetBounds(SRect{b.left, b.top, b.left + after.Width(), b.top + after.Height()});
        }
    }
    Refresh(GetBounds());
    return true;
}

// The controller's size changed: by its grow handle, or by its bar shown or
// hidden. Modes 2 and 3 follow, so the bar never takes rows of the picture.
void CQuickTimeView::SizeToMovie()
{
    if (!mController || (mSizeMode != 2 && mSizeMode != 3))
        return;
    // Window and view are set only when their right or bottom would change, which keeps a settled
    // size from starting another round of updates.
    const SRect rect = GetMovieRect();
    CWindow* window = GetHostWindow();
    if (mSizeMode == 3 && window) {
        SRect content;
        UWindow::GetBounds(window->GetRecord(), content);
        SRect wanted = content;
        wanted.right = content.left + rect.right;
        wanted.bottom = content.top + rect.bottom;
        if (wanted.right != content.right || wanted.bottom != content.bottom)
            window->SetWindowBounds(wanted);
    }
    const SRect& b = GetBounds();
    SRect wanted{b.left, b.top, b.left + rect.Width(), b.top + rect.Height()};
    if (wanted.right != b.right || wanted.bottom != b.bottom)
        SetBounds(wanted);
}

// Called by the controller before it carries out an action; refCon is the view given to
// SetActionFilter. The answer is false throughout, so the controller goes on with its own handling
// even after the view has reacted.
bool CQuickTimeView::ActionFilter(CMovieController*, std::int16_t action, void* params, void* refCon)
{
    auto* self = static_cast<CQuickTimeView*>(refCon);
    switch (action) {
    case CMovieController::kActionControllerSizeChanged: self->SizeToMovie(); break;
    case CMovieController::kActionBadgeClick:
        if (params)
            *static_cast<bool*>(params) = false;
        break;
    case CMovieController::kActionCustomButtonClick:
        self->PopUpSaveMenu(static_cast<const SMovieEvent*>(params));
        break;
    default: break;
    }
    return false;
}

bool CQuickTimeView::PopUpSaveMenu(const SMovieEvent* event)
{
    if (!event || CMovieSaveMenu::IsUp())
        return false;
    CWindow* window = GetHostWindow();
    // Events are in window coordinates and the menu wants a screen point, so the content's origin
    // is added: (30, 200) in a window whose content starts at (100, 50) becomes (130, 250).
    SPoint global{event->x, event->y};
    if (window) {
        SRect content;
        UWindow::GetBounds(window->GetRecord(), content);
        global.x += content.left;
        global.y += content.top;
    }
    if (CMovieSaveMenu::Select(global) == 1) {
        try {
            SaveMovieAs();
        } catch (...) {
            // The save reports its own trouble; the menu always goes.
        }
    }
    return true;
}

bool CQuickTimeView::SaveMovieAs()
{
    return false;
}

bool CQuickTimeView::Play()
{
    if (!mMovie)
        return false;
    mMovie->Start();
    return true;
}

void CQuickTimeView::CloseMovie()
{
    // The timer goes first so that no tick reaches a movie being taken down. The controller holds
    // a reference to the movie and must go before it. The connection and the temporary file are
    // what the movie reads from, so they go after it. Pointers are cleared, so a second close
    // finds nothing left to do.
    UTimer::Dispose(mFrameTimer);
    mFrameTimer = nullptr;
    mController.reset();
    mMovie.reset(); // stops and joins its player, cancelling its reads
    UQuickTime::CloseDataHandler(mConnection);
    mConnection = nullptr;
    mTempFile.reset();
    mHasPicture = false;
}

bool CQuickTimeView::NotifyStreamEnded()
{
    // Only a movie opened through the data handler has a connection; for others there is nothing
    // to flush and the answer is false.
    if (!mConnection)
        return false;
    UQuickTime::FlushDataHandler(mConnection);
    return true;
}

bool CQuickTimeView::SetBounds(const SRect& bounds)
{
    if (!CView::SetBounds(bounds))
        return false;
    // Runs only after the base class has accepted the new bounds, since the movie's rect is worked
    // out from them.
    UpdateMovieBounds();
    return true;
}

bool CQuickTimeView::SetVisible(bool visible)
{
    if (!CView::SetVisible(visible))
        return false;
    // The bar follows the view only when the controller option asks for one. In modes 2 and 3
    // showing or hiding it can resize the view through the filter.
    if (mController && (mOptions & kOptionController))
        mController->SetVisible(visible);
    if (mMovie)
        mMovie->SetActive(visible);
    return true;
}

bool CQuickTimeView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    if (mController)
        mController->DoAction(enabled ? CMovieController::kActionActivate : CMovieController::kActionDeactivate);
    return true;
}

bool CQuickTimeView::PointInMovie(Int32 x, Int32 y) const
{
    // Tests the movie box without the bar. Right and bottom are outside: a box from 0 to 320 takes
    // x 319 but not 320.
    if (!mMovie || !mHasPicture)
        return false;
    // Events come in the owner's coordinates; the box is in the window's.
    SPoint offset;
    if (CViewHandler* h = GetHandler())
        h->GetWindowOffset(offset);
    const SRect box = mMovie->GetBox();
    x += offset.x;
    y += offset.y;
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

void CQuickTimeView::MouseDown(const SMouseEvent& event)
{
    if (PointInMovie(event.x, event.y))
        CView::MouseDown(event);
}

void CQuickTimeView::MouseUp(const SMouseEvent& event)
{
    if (PointInMovie(event.x, event.y))
        CLaunchUrlView::MouseUp(event);
}

void CQuickTimeView::MouseEnter(const SMouseEvent& event)
{
    // An entry into the view beside the picture is not passed on; MouseMove reports it once the
    // pointer reaches the picture.
    if (PointInMovie(event.x, event.y)) {
        mHovering = true;
        CLaunchUrlView::MouseEnter(event);
    }
}

void CQuickTimeView::MouseMove(const SMouseEvent& event)
{
    // Turns moves across the picture's edge into enter and leave calls for the link, as if the
    // picture were the whole view. mHovering remembers which side the pointer was on, so a leave
    // is passed on only after an enter.
    if (!PointInMovie(event.x, event.y)) {
        if (mHovering) {
            mHovering = false;
            CLaunchUrlView::MouseLeave(event);
        }
    } else if (!mHovering) {
        mHovering = true;
        CLaunchUrlView::MouseEnter(event);
    } else {
        CLaunchUrlView::MouseMove(event);
    }
}

void CQuickTimeView::MouseLeave(const SMouseEvent& event)
{
    // If the pointer had already left the picture, MouseMove has told the base class and nothing
    // is repeated.
    if (mHovering) {
        mHovering = false;
        CLaunchUrlView::MouseLeave(event);
    }
}

bool CQuickTimeView::SetState(Uint16 state)
{
    if (!CLaunchUrlView::SetState(state))
        return false;
    if (mController) {
        if (state == kViewHidden || state == kViewBlocked)
            mController->DoAction(CMovieController::kActionDeactivate);
        else if ((state == kViewInactive || state == kViewActive) && IsEnabled())
            mController->DoAction(CMovieController::kActionActivate);
    }
    return true;
}

void CQuickTimeView::MovieEvent(const void* event)
{
    if (!mController || !event)
        return;
    const auto& e = *static_cast<const SMovieEvent*>(event);
    // Handling the event can open the pop-up menu, whose loop runs other events before it returns,
    // so mController is tested again before the bar is drawn.
    if (mController->IsPlayerEvent(e) && mController)
        if (CWindow* window = GetHostWindow())
            mController->Draw(window->GetRecord(), VisibleMovieClip());
}

SRect CQuickTimeView::VisibleMovieClip() const
{
    SPoint offset;
    if (CViewHandler* h = GetHandler())
        h->GetWindowOffset(offset);
    SRect visible;
    // The visible part of the view comes in the owner's coordinates and is shifted to the
    // window's, ready to be cut against the movie box or handed to the controller.
    const_cast<CQuickTimeView*>(this)->GetVisibleRect(visible);
    return SRect{visible.left + offset.x, visible.top + offset.y, visible.right + offset.x,
                 visible.bottom + offset.y};
}

void CQuickTimeView::DrawFrame(bool redraw)
{
    CWindow* window = GetHostWindow();
    if (!window || !mMovie || !mHasPicture || !IsVisible() || !UWindow::IsVisible(window->GetRecord()))
        return;
    platform::movie::Frame taken;
    const platform::movie::Frame* frame = nullptr;
    // A due frame is taken in either case. With none due, a timer tick draws nothing, while a
    // repaint shows the last frame again because the window's contents must be restored.
    if (mMovie->TakeDueFrame(taken))
        frame = mMovie->LastFrame();
    else if (redraw)
        frame = mMovie->LastFrame();
    if (!frame || frame->pixels.empty())
        return;
    const SRect box = mMovie->GetBox();
    // Three limits apply: the movie box, the visible part of the view and the frame's own size
    // from the box's corner. A 160 x 120 frame in a 320 x 240 box therefore touches only the top
    // left 160 x 120.
    const SRect clip = Intersect(Intersect(box, VisibleMovieClip()),
                                 SRect{box.left, box.top, box.left + frame->width, box.top + frame->height});
    if (clip.IsEmpty())
        return;
    SGraphicsContext* ctx = UWindow::BeginDraw(window->GetRecord(), clip);
    if (platform::graphics::Canvas* c = UGraphics::GetContextDC(ctx))
        c->BlitPixels({box.left, box.top}, frame->pixels.data(), frame->width, frame->width, frame->height, false);
    UWindow::EndDraw(window->GetRecord());
}

void CQuickTimeView::AfterDraw()
{
    CWindow* window = GetHostWindow();
    if (!window)
        return;
    // The window draws nothing of a movie view: what the movie and its bar
    // leave of the view gets the window's background here.
    const SRect view = VisibleMovieClip();
    const SRect movie = mController ? Intersect(view, mController->GetBoundsRect()) : SRect{};
    // With no movie rect the first strip is the whole view. Otherwise the strips are above, below,
    // left and right of it and do not overlap. A movie of 320 x 256 at the corner of a 400 x 300
    // view leaves 44 rows below and 80 columns at the right; the other two are empty and skipped.
    SRect strips[4] = {view, {}, {}, {}};
    if (!movie.IsEmpty()) {
        strips[0] = SRect{view.left, view.top, view.right, movie.top};
        strips[1] = SRect{view.left, movie.bottom, view.right, view.bottom};
        strips[2] = SRect{view.left, movie.top, movie.left, movie.bottom};
        strips[3] = SRect{movie.right, movie.top, view.right, movie.bottom};
    }
    for (const SRect& r : strips)
        if (!r.IsEmpty()) {
            UWindow::BeginDraw(window->GetRecord(), r);
            UWindow::EndDraw(window->GetRecord());
        }
    if (!mController || !mMovie)
        return;
    // Picture and bar come after the background strips, and the last frame is drawn even when no
    // new one is due.
    DrawFrame(true);
    mController->Draw(window->GetRecord(), VisibleMovieClip());
}

void CQuickTimeView::FollowPlayback()
{
    // The bar's button and thumb follow the movie once a second's tick.
    const bool playing = mMovie->IsPlaying();
    CWindow* window = GetHostWindow();
    if (window && mController->IsVisible())
        mController->Draw(window->GetRecord(), VisibleMovieClip());
    // Remembered even when the bar is hidden, or Timer would see a change on every tick.
    mWasPlaying = playing;
}

void CQuickTimeView::Timer(STimer* timer)
{
    if (timer != mFrameTimer || !mMovie)
        return;
    DrawFrame(false);
    // Redraws the bar on every sixteenth tick, about 240 ms at 15 ms each, and at once when
    // playing starts or stops, so the button does not lag behind.
    if (++mTicks % 16 == 0 || mMovie->IsPlaying() != mWasPlaying)
        FollowPlayback();
}

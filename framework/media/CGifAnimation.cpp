/*
 * Composes GIF frames on one screen-sized canvas and plays them in a loop. While decoding lasts,
 * Follow appends a finished frame and, when visible, composes it at once; FinishDecoding then
 * restarts from frame 1 and arms the timer. Each tick runs Advance, Schedule and Refresh in that
 * order. Advance undoes the shown frame by its disposal method (LeaveFrame) before the next is
 * drawn (ShowFrame). mCurrent counts from 1, so the frame on show is mFrames[mCurrent - 1].
 */
#include "framework/media/CGifAnimation.h"

#include "framework/base/UError.h"
#include "framework/base/UTimer.h"

namespace {

Uint8 Disposal(const SGifFrame& f)
{
    // The bits stay unshifted to compare directly with the kDispose values: packed 0x09 gives
    // 0x08, which is kDisposeBackground.
    return f.control.packed & 0x1C;
}

} // namespace

CGifAnimation::CGifAnimation(std::function<void()> refresh) : mRefresh(std::move(refresh)) {}

CGifAnimation::~CGifAnimation()
{
    // The timer goes first, since its callback works on this object and its images.
    UTimer::Dispose(mTimer);
    for (SGifFrame& f : mFrames) {
        UGraphics::DisposeImage(f.image);
        UGraphics::DisposeImage(f.mask);
    }
    UGraphics::DisposeImage(mCanvas);
    UGraphics::DisposeImage(mPrevious);
}

void CGifAnimation::Refresh() const
{
    if (mRefresh)
        mRefresh();
}

SGraphicsContext* CGifAnimation::MakeScreenImage()
{
    // Needs the size in mScreen; the callers get here only after Follow has taken a screen and at
    // least one frame.
    SGraphicsContext* image = UGraphics::NewImage(mScreen.width, mScreen.height);
    UGraphics::SetColor(image, kColorWhite);
    UGraphics::FillRect(image, {0, 0, mScreen.width, mScreen.height});
    return image;
}

void CGifAnimation::Follow(CDecompressGif& decoder)
{
    if (mFinished)
        return;
    if (!mHaveScreen && decoder.GetScreen().width && decoder.GetScreen().height) {
        mScreen = decoder.GetScreen();
        // the screen is as large as the largest picture a decoder makes
        if (Uint64(mScreen.width) * mScreen.height > CDecompressImage::kMaxPixels ||
            mScreen.width > CDecompressImage::kMaxSide || mScreen.height > CDecompressImage::kMaxSide)
            Fail(kErrorClassImage, kErrorImageNoMemory);
        mHaveScreen = true;
    }
    // each frame once, however often the creator asks
    if (!mHaveScreen || !decoder.IsFrameComplete() || decoder.GetFrameCount() <= mFramesTaken)
        return;
    // With 2 frames taken and a decoder count of 3 this part runs once; the next call finds 3 <= 3
    // and returns. A call takes one frame at most, so Follow has to run after each finished frame.
    mFramesTaken = decoder.GetFrameCount();
    SGifFrame f;
    f.descriptor = decoder.GetDescriptor();
    f.control = decoder.GetControl();
    // The mask is made from the decoder's pixels, so it is built before the image is handed over.
    f.mask = decoder.BuildMask();
    f.image = decoder.DetachImage();
    mFrames.push_back(f);
    if (!mVisible)
        return;
    // shown at once, over what the frames before it leave
    if (mCurrent == 0)
        Restart();
    else
        Advance();
    Refresh();
}

void CGifAnimation::Restart()
{
    if (!mCanvas)
        mCanvas = MakeScreenImage();
    UGraphics::SetColor(mCanvas, kColorWhite);
    UGraphics::FillRect(mCanvas, {0, 0, mScreen.width, mScreen.height});
    mCurrent = 1;
    ShowFrame(1);
}

void CGifAnimation::Advance()
{
    // The old frame's disposal decides what lies under the next one, so it comes first. With 3
    // frames the order is 1, 2, 3 and back to 1.
    LeaveFrame(mCurrent);
    if (mCurrent >= mFrames.size()) {
        // every loop starts again from a fresh screen
        Restart();
        return;
    }
    ++mCurrent;
    ShowFrame(mCurrent);
}

void CGifAnimation::ShowFrame(Uint32 index)
{
    const SGifFrame& f = mFrames[index - 1];
    if (Disposal(f) == kDisposePrevious) {
        // the screen as it is before this frame, to go back to after it
        if (!mPrevious)
            mPrevious = MakeScreenImage();
        // Copied before the drawing below; afterwards the copy would already contain this frame.
        UGraphics::CopyImage(mPrevious, {0, 0}, mCanvas, {0, 0}, mScreen.width, mScreen.height, 0);
    }
    DrawFrameOn(mCanvas, f, {0, 0}, {0, 0, mScreen.width, mScreen.height});
}

void CGifAnimation::LeaveFrame(Uint32 index)
{
    const SGifFrame& f = mFrames[index - 1];
    const Uint8 d = Disposal(f);
    if (d == kDisposeBackground) {
        // only the frame's own rectangle goes back to the background
        SColor c = kColorWhite;
        if (mScreen.packed & 0x80) {
            const Uint8* e = mScreen.table + (mScreen.background & 0xFF) * 3;
            // Multiplying by 257 spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 32896.
            c = {Uint16(e[0] * 257), Uint16(e[1] * 257), Uint16(e[2] * 257)};
        }
        UGraphics::SetColor(mCanvas, c);
        const Int32 l = f.descriptor.left, t = f.descriptor.top;
        UGraphics::FillRect(mCanvas, {l, t, l + f.descriptor.width, t + f.descriptor.height});
    } else if (d == kDisposePrevious && mPrevious) {
        UGraphics::CopyImage(mCanvas, {0, 0}, mPrevious, {0, 0}, mScreen.width, mScreen.height, 0);
    }
}

void CGifAnimation::DrawFrameOn(SGraphicsContext* target, const SGifFrame& f, const SPoint& origin,
                                const SRect& clip) const
{
    if (!f.image)
        return; // a frame without an image leaves the base as it is
    const SRect frame{origin.x + f.descriptor.left, origin.y + f.descriptor.top,
                      origin.x + f.descriptor.left + f.descriptor.width,
                      origin.y + f.descriptor.top + f.descriptor.height};
    SRect r;
    if (!URect::Intersect(frame, clip, r))
        return;
    // A clip that cuts 4 columns off the frame's left side makes src.x 4, so the visible part
    // keeps its place.
    const SPoint src{r.left - frame.left, r.top - frame.top};
    if ((f.control.packed & 1) && f.mask)
        UGraphics::CopyImageMasked(target, {r.left, r.top}, f.image, src, r.right - r.left, r.bottom - r.top, f.mask);
    else
        UGraphics::CopyImage(target, {r.left, r.top}, f.image, src, r.right - r.left, r.bottom - r.top, 0);
}

void CGifAnimation::FinishDecoding()
{
    if (mFinished)
        return;
    // Set before anything else is done: a second call must not make another timer, and Follow
    // takes no more frames from here on.
    mFinished = true;
    if (mFrames.size() == 1) {
        // a still picture: the frame itself, through its mask
        mStill = true;
        mCurrent = 1;
        // Draw now paints the frame straight onto the target, so what is already there shows
        // through the transparent pixels instead of the canvas's white.
        UGraphics::DisposeImage(mCanvas);
        mCanvas = nullptr;
        Refresh();
        return;
    }
    if (mFrames.size() < 2)
        return;
    // the loop begins from frame 1, also when frames came while hidden
    Restart();
    mTimer = UTimer::New(FrameTimer, this);
    Schedule();
    Refresh();
}

void CGifAnimation::Schedule()
{
    if (!mTimer)
        return;
    const SGifFrame& f = mFrames[mCurrent - 1];
    if (f.control.packed & 2) {
        mRunning = false; // waits for a click, however long
        mWaiting = true;
        return;
    }
    mWaiting = false;
    // A delay of 5 arms the timer with 50; a delay of 0 gets 80 rather than firing at once.
    UTimer::Start(mTimer, f.control.delay ? Uint32(f.control.delay) * 10 : 80, false);
    mRunning = true;
}

void CGifAnimation::FrameTimer(void* object, void*, Uint32, const void*, Uint32)
{
    auto* self = static_cast<CGifAnimation*>(object);
    // A tick that still arrives after StopAnimation must not move the picture.
    if (!self->mRunning)
        return;
    self->Advance();
    // Follows Advance because it reads the delay and the input flag of the frame now shown.
    self->Schedule();
    self->Refresh();
}

void CGifAnimation::StartAnimation()
{
    if (!mTimer || mRunning)
        return;
    // Only a frame held by Schedule sets this flag, so a click cannot resume a loop that Space has
    // paused.
    mWaiting = false;
    // Zero goes on to the next frame without waiting out the current delay again.
    UTimer::Start(mTimer, 0, false);
    mRunning = true;
}

void CGifAnimation::StopAnimation()
{
    if (!mRunning)
        return;
    mRunning = false;
    UTimer::Stop(mTimer);
}

bool CGifAnimation::KeyUp(Uint16 keyCode)
{
    if (!mTimer || keyCode != kKeySpace)
        return false;
    if (mRunning)
        StopAnimation();
    else
        StartAnimation();
    return true;
}

void CGifAnimation::MouseUp(Uint32 button)
{
    if (button == kButtonPrimary && mTimer && !mRunning && mWaiting)
        StartAnimation();
}

bool CGifAnimation::Draw(SGraphicsContext* ctx, const SPoint& origin, const SRect& update) const
{
    if (update.right <= update.left || update.bottom <= update.top)
        return false;
    SRect area{origin.x, origin.y, origin.x + mScreen.width, origin.y + mScreen.height}, clip;
    if (!URect::Intersect(area, update, clip))
        return false;
    if (mStill) {
        if (!mFrames[0].image)
            return false;
        DrawFrameOn(ctx, mFrames[0], origin, clip);
        return true;
    }
    if (!mCanvas)
        return false;
    UGraphics::CopyImage(ctx, {clip.left, clip.top}, mCanvas, {clip.left - origin.x, clip.top - origin.y},
                         clip.right - clip.left, clip.bottom - clip.top, 0);
    return true;
}

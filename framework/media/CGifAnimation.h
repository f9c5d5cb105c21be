// The frames of an animated GIF and their timeline, apart from any view:
// frames are taken from the decoder as they finish and composed on a
// screen-sized image by their disposal methods; once decoding ends they loop
// on a one-shot timer armed with each frame's delay. A frame that waits for
// user input holds the loop until a click; Space pauses and resumes. A
// picture of one frame is a still image, drawn through its mask.
#pragma once

#include "framework/media/decoders/CDecompressGif.h"

#include <functional>
#include <vector>

struct STimer;

struct SGifFrame {
    SGraphicsContext* image = nullptr;
    SGraphicsContext* mask = nullptr; // white where transparent; null without a transparent colour
    SGifDescriptor descriptor;
    SGifControl control;
};

class CGifAnimation {
public:
    // Disposal methods as they sit in the control's flags (bits 2 to 4).
    enum : Uint8 { kDisposeNone = 0, kDisposeKeep = 4, kDisposeBackground = 8, kDisposePrevious = 12 };
    enum : Uint16 { kKeySpace = 114 };
    enum : Uint32 { kButtonPrimary = 160 };

    // refresh is called whenever what Draw shows has changed.
    explicit CGifAnimation(std::function<void()> refresh = {});
    ~CGifAnimation();
    CGifAnimation(const CGifAnimation&) = delete;
    CGifAnimation& operator=(const CGifAnimation&) = delete;

    // After each call of the decoder: takes its screen and a finished frame.
    // The decoder is only used during the call, never kept.
    void Follow(CDecompressGif& decoder);
    // Once every byte has arrived (or the decoder has finished or failed):
    // the loop begins, or the single frame becomes a still picture.
    void FinishDecoding();
    // Frames that arrive while hidden are listed but not composed.
    void SetVisible(bool visible) { mVisible = visible; }

    // Draws the picture with its top-left at origin, clipped to update.
    // False when there is nothing to draw yet.
    bool Draw(SGraphicsContext* ctx, const SPoint& origin, const SRect& update) const;
    // Space pauses and resumes once the loop has begun; true when handled.
    bool KeyUp(Uint16 keyCode);
    // A primary-button release goes on from a frame waiting for user input.
    void MouseUp(Uint32 button);
    void StartAnimation();
    void StopAnimation();

    Uint32 GetWidth() const { return mScreen.width; }
    Uint32 GetHeight() const { return mScreen.height; }
    Uint32 GetFrameCount() const { return Uint32(mFrames.size()); }
    Uint32 GetCurrent() const { return mCurrent; } // 1-based; 0 before the first frame
    bool IsRunning() const { return mRunning; }
    bool IsWaitingForInput() const { return mTimer && !mRunning && mWaiting; }
    bool IsStill() const { return mStill; }
    // The composed screen (null before the first frame and for a still picture).
    SGraphicsContext* GetScreenImage() const { return mCanvas; }

private:
    static void FrameTimer(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    void Advance();
    void ShowFrame(Uint32 index);
    void LeaveFrame(Uint32 index);
    void Restart();
    void Schedule();
    void DrawFrameOn(SGraphicsContext* target, const SGifFrame& f, const SPoint& origin, const SRect& clip) const;
    SGraphicsContext* MakeScreenImage();
    void Refresh() const;

    std::function<void()> mRefresh;
    SGifScreen mScreen;
    bool mHaveScreen = false;
    Uint32 mFramesTaken = 0;
    std::vector<SGifFrame> mFrames;
    Uint32 mCurrent = 0;
    SGraphicsContext* mCanvas = nullptr;   // the screen as shown
    SGraphicsContext* mPrevious = nullptr; // the screen before the current frame, for "restore to previous"
    STimer* mTimer = nullptr;
    bool mVisible = true;
    bool mRunning = false;
    bool mWaiting = false;
    bool mStill = false;
    bool mFinished = false;
};

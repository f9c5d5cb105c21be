// The movie view: a movie (or a sound) with its controller bar, opened from a
// URL ("mirolan://" ones through the program's data handler), from data in
// memory (kept in a temporary file) or from a file. Frames are drawn straight
// into the window at the movie box when due; the picture carries the link.
#pragma once

#include "framework/media/CLaunchUrlView.h"
#include "streaming/datahandler/ComponentTable.h"

#include <memory>

class CMovie;
class CMovieController;
class CTempFile;
struct SFileRef;
struct STimer;
struct SMovieEvent;

class CQuickTimeView : public CLaunchUrlView {
public:
    enum : Uint16 {
        kOptionController = 0x01,
        kOptionGrowBox = 0x02,
        kOptionCustomButton = 0x04,
        kOptionUnused = 0x08,
        kOptionLoop = 0x10,
        kOptionBadge = 0x20,
    };

    CQuickTimeView(CViewHandler* owner, const SRect& bounds, Uint16 sizeMode, Uint16 options);
    ~CQuickTimeView() override;

    void SetMaxMovieSize(Uint32 width, Uint32 height);
    bool OpenURL(const char* url);
    bool OpenData(const void* data, Uint32 size, Uint32 fileType);
    bool OpenMovieFile(const SFileRef* ref);
    bool OpenDataRef(const Orvix::SDataRefHandle* handle, bool own);
    bool Play();
    void CloseMovie();
    bool NotifyStreamEnded();
    bool IsOpen() const { return mHasPicture; }
    // The code as a file list holds it, first character in the lowest byte.
    static bool IsMovieType(Uint32 type);

    bool SetBounds(const SRect& bounds) override;
    bool SetVisible(bool visible) override;
    bool SetEnabled(bool enabled) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    void AfterDraw() override;
    void MovieEvent(const void* event) override;
    bool SetState(Uint16 state) override;
    void Timer(STimer* timer) override;
    bool IsMovieView() const override { return true; }

    bool UpdateMovieBounds() override;
    virtual bool SaveMovieAs();

    // What the tests and the windows read.
    void FitMovieSize(const SRect& box, Int32& width, Int32& height) const;
    Uint16 GetOptions() const { return mOptions; }
    CMovie* GetMovie() const { return mMovie.get(); }
    CMovieController* GetController() const { return mController.get(); }
    CTempFile* GetTempFile() const { return mTempFile.get(); }
    Orvix::ComponentInstance GetConnection() const { return mConnection; }
    bool PointInMovie(Int32 x, Int32 y) const;

private:
    bool AttachMovie(CWindow* window, std::unique_ptr<CMovie> movie);
    SRect GetMovieRect() const;
    void SetMovieRect(const SRect& rect);
    void SizeToMovie();
    bool PopUpSaveMenu(const SMovieEvent* event);
    void DrawFrame(bool redraw);
    SRect VisibleMovieClip() const;
    void FollowPlayback();
    static bool ActionFilter(CMovieController* controller, std::int16_t action, void* params, void* refCon);

    std::unique_ptr<CMovie> mMovie;
    std::unique_ptr<CMovieController> mController;
    Orvix::ComponentInstance mConnection = nullptr;
    std::unique_ptr<CTempFile> mTempFile;
    bool mHasPicture = false;
    bool mHovering = false;
    Uint16 mOptions;
    Uint16 mSizeMode;
    Uint32 mMaxWidth = 0, mMaxHeight = 0;
    STimer* mFrameTimer = nullptr;
    bool mWasPlaying = false;
    Uint32 mTicks = 0;
};

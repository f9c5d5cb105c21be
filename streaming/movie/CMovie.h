// The movie toolbox's movie: a player opened from a file or from a 'url '
// reference that a registered data handler serves, placed in a box of the
// window. Opening is synchronous for the caller: the user-interface thread
// waits for the player's open in 100 ms sleeps, running the idle procedure,
// as a waiting read of the data handler does.
#pragma once

#include "framework/ui/URect.h"
#include "platform/movie_player.h"
#include "streaming/datahandler/ComponentTable.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataHandlerSource;

class CMovie {
public:
    // Results besides 0 (the toolbox's own).
    enum : std::int32_t { kNoMovieErr = 0, kFileNotFoundErr = -43, kInvalidMovieErr = -2010, kNoPlayerErr = -2048 };

    // A file at a host path; null with the error.
    static std::unique_ptr<CMovie> NewFromFile(const std::string& path, std::int32_t& outError);
    // A 'url ' reference (text with its zero); only a registered handler that
    // accepts it opens it, so the player never reaches the network itself.
    static std::unique_ptr<CMovie> NewFromDataRef(const Orvix::SDataRefHandle& dataRef, std::uint32_t type,
                                                  std::int32_t& outError);
    ~CMovie();

    // The movie box in window coordinates; at open it is the natural size at
    // (0, 0), empty for a sound alone.
    SRect GetBox() const { return mBox; }
    void SetBox(const SRect& box);
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    void Start();
    void Stop();
    bool IsPlaying() const;
    void SetLooping(bool looping);
    bool IsLooping() const { return mLooping; }
    bool IsDone() const;
    void GoToTime(std::int64_t ms);
    std::int64_t TimeMs() const;
    std::int64_t DurationMs() const { return mInfo.durationMs; }
    // How much of the file is there, 0 to 1 (1 for a file on disk).
    double LoadedFraction() const;

    const platform::movie::Info& GetInfo() const { return mInfo; }
    // The newest due picture, sized to the box; false when none is due.
    bool TakeDueFrame(platform::movie::Frame& out);
    // The picture drawn last (kept for redraws); null before the first.
    const platform::movie::Frame* LastFrame() const { return mHaveLast ? &mLast : nullptr; }
    platform::movie::Player& GetPlayer() { return *mPlayer; }

private:
    CMovie() = default;
    static std::unique_ptr<CMovie> Launch(std::unique_ptr<platform::movie::ByteSource> source,
                                          CDataHandlerSource* handler, std::int32_t& outError);

    std::unique_ptr<platform::movie::Player> mPlayer;
    CDataHandlerSource* mHandler = nullptr; // owned by the player
    platform::movie::Info mInfo;
    SRect mBox;
    bool mActive = false;
    bool mLooping = false;
    platform::movie::Frame mLast;
    bool mHaveLast = false;
};

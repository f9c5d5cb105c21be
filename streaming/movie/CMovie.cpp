/*
 * Opens movies and steers a platform player for them. Both ways of opening make a byte source and
 * meet in Launch, which gives the source to a player and waits until it is open or has failed.
 * Launch returns only a movie whose player is open, so the playback methods use mPlayer without
 * testing it. The box, the looping flag and the last frame are kept here beside the player, for
 * the controller and for redraws.
 */
#include "streaming/movie/CMovie.h"

#include "platform/event_loop.h"
#include "platform/movie.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/library/DebugPrint.h"
#include "streaming/movie/CDataHandlerSource.h"

namespace {

constexpr std::uint32_t kUrlType = 0x75726C20; // 'url '
constexpr int kOpenSleepMs = 100;

} // namespace

std::unique_ptr<CMovie> CMovie::NewFromFile(const std::string& path, std::int32_t& outError)
{
    // Tested before a source is made, so nothing is opened when no player could use it.
    if (!platform::movie::IsRunning()) {
        outError = kNoPlayerErr;
        return nullptr;
    }
    auto source = platform::movie::OpenFileSource(path);
    if (!source) {
        outError = kFileNotFoundErr;
        return nullptr;
    }
    return Launch(std::move(source), nullptr, outError);
}

std::unique_ptr<CMovie> CMovie::NewFromDataRef(const Orvix::SDataRefHandle& dataRef, std::uint32_t type,
                                               std::int32_t& outError)
{
    if (!platform::movie::IsRunning()) {
        outError = kNoPlayerErr;
        return nullptr;
    }
    if (type != kUrlType) {
        outError = kInvalidMovieErr;
        return nullptr;
    }
    Orvix::ComponentResult result = 0;
    std::unique_ptr<CDataHandlerSource> source = CDataHandlerSource::Open(dataRef, result);
    if (!source) {
        // Zero means success to the caller, so a missing source never leaves with a zero error.
        outError = result ? result : kInvalidMovieErr;
        return nullptr;
    }
    // The plain pointer is taken before the move empties source. It stays usable for
    // LoadedFraction because the player keeps the source alive.
    CDataHandlerSource* handler = source.get();
    return Launch(std::move(source), handler, outError);
}

std::unique_ptr<CMovie> CMovie::Launch(std::unique_ptr<platform::movie::ByteSource> source,
                                      CDataHandlerSource* handler, std::int32_t& outError)
{
    platform::EventLoop& loop = platform::MainLoop();
    std::unique_ptr<CMovie> movie(new CMovie());
    movie->mHandler = handler;
    movie->mPlayer = platform::movie::StartPlayer(std::move(source), {}, loop, loop.GetClock());
    // Returning here destroys a movie without a player, the case the destructor tests for.
    if (!movie->mPlayer) {
        outError = kNoPlayerErr;
        return nullptr;
    }
    // The player's reads of a download wait on its thread; this thread keeps
    // the windows live meanwhile, and a window closed then cancels them.
    while (!movie->mPlayer->WaitOpen(kOpenSleepMs))
        if (movie->mPlayer->State() == platform::movie::PlayerState::Opening)
            UQuickTime::CallIdleProc();
        else
            break;
    if (movie->mPlayer->State() != platform::movie::PlayerState::Open) {
        Orvix::DebugPrint("movie refused: " + movie->mPlayer->FailureText() + "\n");
        outError = kInvalidMovieErr;
        return nullptr;
    }
    movie->mInfo = movie->mPlayer->GetInfo();
    // The box starts at the natural size, so a later SetBox with the same width and height only
    // moves the movie.
    movie->mBox = SRect{0, 0, movie->mInfo.naturalWidth, movie->mInfo.naturalHeight};
    movie->mPlayer->SetBox(movie->mInfo.naturalWidth, movie->mInfo.naturalHeight);
    outError = kNoMovieErr;
    return movie;
}

CMovie::~CMovie()
{
    if (mPlayer)
        mPlayer->Close();
}

void CMovie::SetBox(const SRect& box)
{
    // Compared before mBox is overwritten. A mere move then leaves the player alone and causes no
    // seek.
    bool resized = box.Width() != mBox.Width() || box.Height() != mBox.Height();
    mBox = box;
    // A movie without a picture, or an empty box, records the box but gives the player no size.
    if (resized && mInfo.naturalWidth > 0 && !box.IsEmpty()) {
        mPlayer->SetBox(box.Width(), box.Height());
        // Frames queued at the old size are replaced by ones at the new size.
        mPlayer->Seek(mPlayer->CurrentTimeMs());
    }
}

void CMovie::Start()
{
    // At the end there is nothing left to play, so starting again goes back to the beginning
    // first.
    if (mPlayer->Ended())
        mPlayer->Seek(0);
    mPlayer->Play();
}

void CMovie::Stop()
{
    mPlayer->Pause();
}

bool CMovie::IsPlaying() const
{
    return mPlayer->IsPlaying();
}

void CMovie::SetLooping(bool looping)
{
    mLooping = looping;
    mPlayer->SetLooping(looping);
}

bool CMovie::IsDone() const
{
    return mPlayer->Ended();
}

void CMovie::GoToTime(std::int64_t ms)
{
    mPlayer->Seek(ms);
}

std::int64_t CMovie::TimeMs() const
{
    std::int64_t t = mPlayer->CurrentTimeMs();
    // With a duration of 10000 ms, a looping movie at 23000 shows 3000. The test for a positive
    // duration also keeps the remainder from dividing by zero.
    if (mInfo.durationMs > 0 && mLooping)
        t %= mInfo.durationMs;
    // Without looping, a time past the end is held at the duration; when the duration is not
    // known, the time passes unchanged.
    return std::min(t, mInfo.durationMs > 0 ? mInfo.durationMs : t);
}

double CMovie::LoadedFraction() const
{
    // Only a movie from a data reference has a handler; one from a file counts as fully loaded.
    return mHandler ? mHandler->LoadedFraction() : 1.0;
}

bool CMovie::TakeDueFrame(platform::movie::Frame& out)
{
    platform::movie::Frame frame;
    // Without a due frame, both out and the stored last frame stay as they were.
    if (!mPlayer->TakeDueFrame(frame))
        return false;
    // The copy for redraws is made before the move below, which may leave frame without its
    // picture.
    mLast = frame;
    mHaveLast = true;
    out = std::move(frame);
    return true;
}

/*
 * Keeps the chosen backend and a running flag in two atomics; Start reads the choice afresh and
 * sets the flag when that backend is available, and Stop closes the players before it clears the
 * flag.
 */
#include "platform/movie.h"
#include "platform/movie_player.h"

#include <atomic>

namespace platform::movie {

namespace {

#ifdef MIROLAN_HAVE_MOVIE
std::atomic<Backend> gBackend{Backend::FFmpeg};
#else
std::atomic<Backend> gBackend{Backend::None};
#endif
std::atomic<bool> gRunning{false};

} // namespace

void SelectBackend(Backend backend)
{
    gBackend.store(backend);
}

Backend SelectedBackend()
{
    return gBackend.load();
}

bool Start()
{
    switch (gBackend.load()) {
    case Backend::Test:
        gRunning.store(true);
        return true;
    case Backend::FFmpeg:
        if (!HaveMovieLibrary())
            break;
        gRunning.store(true);
        return true;
    // Also where FFmpeg without its library ends up.
    case Backend::None:
        break;
    }
    return false;
}

void Stop()
{
    CloseAllPlayers();
    gRunning.store(false);
}

bool IsRunning()
{
    return gRunning.load();
}

} // namespace platform::movie

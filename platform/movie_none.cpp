// The player of a build without a movie library: there is none, and the
// program does without movies.
#include "platform/movie.h"
#include "platform/movie_player.h"

namespace platform::movie {

std::unique_ptr<Player> StartPlayer(std::unique_ptr<ByteSource>, const PlayerOptions&, EventLoop&,
                                    const clock::Clock&)
{
    return nullptr;
}

bool HaveMovieLibrary()
{
    return false;
}

void CloseAllPlayers() {}

} // namespace platform::movie

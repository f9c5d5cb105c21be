// The movie player of the host. Backends: ffmpeg (the default when the build
// has FFmpeg: movie_player.h plays), none (no player, so the program does
// without movies; the default of a build without it) and test (starts and
// stops, plays nothing), which tests select.
#pragma once

namespace platform::movie {

enum class Backend { None, Test, FFmpeg };

// Takes effect at the next Start; FFmpeg in a build without it acts as None.
void SelectBackend(Backend backend);
Backend SelectedBackend();

// True when the player runs afterwards; the none backend always says false.
bool Start();
// Ends a started player; nothing happens otherwise. Every movie still
// playing is closed first (its reads cancelled, its thread joined).
void Stop();
// Closes every live movie player without stopping the backend.
void CloseAllPlayers();
bool IsRunning();

} // namespace platform::movie

// The movie player of the host. Until a real player exists there are two
// backends: none (the default: no player, so the program does without movies)
// and test (starts and stops, plays nothing), which tests select.
#pragma once

namespace platform::movie {

enum class Backend { None, Test };

// Takes effect at the next Start.
void SelectBackend(Backend backend);
Backend SelectedBackend();

// True when the player runs afterwards; the none backend always says false.
bool Start();
// Ends a started player; nothing happens otherwise.
void Stop();
bool IsRunning();

} // namespace platform::movie

// Inside platform/net: the socket record and its watch by the event loop.
// Not for use outside platform/.
#pragma once

#include "platform/net.h"

#include <functional>

namespace platform::net::watch {

Socket Adopt(int fd);
// Stops the watch and frees the record; returns the descriptor to close.
int Release(Socket socket);
int Fd(Socket socket);
void SetProc(Socket socket, EventProc proc, void* context);

// What the socket calls tell the watch.
void ConnectStarted(Socket socket);
void WantRead(Socket socket);
void WantWrite(Socket socket);

// Runs callback on the loop thread of the main loop as it is now; thread-safe.
using Poster = std::function<void(std::function<void()>)>;
Poster CurrentPoster();

} // namespace platform::net::watch

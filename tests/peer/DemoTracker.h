// The demo's tracker: it lists the demo server and a few made-up ones, and
// writes the preferences block that names it, so that a person sees the
// Servers window list servers at once.
#pragma once

#include "tests/peer/TrackerServer.h"

#include <string>

namespace peer {

// The listing: the demo server at 127.0.0.1:serverPort first.
Bytes DemoTrackerReply(std::uint16_t serverPort);

// Writes the client's preferences file at path: its 784-byte record as it
// stands (zeros when there is none, which the client reads as a first
// start), then a servers block naming the tracker, shown. Throws on failure.
void WriteDemoPrefs(const std::string& path, std::uint16_t trackerPort);

} // namespace peer

// The library's debug print: one sink behind a lock, silent unless a test
// sets a sink or the environment variable MIROLAN_STREAMING_DEBUG is set
// (then the texts go to standard error).
#pragma once

#include <functional>
#include <string>

namespace Orvix {

void DebugPrint(const std::string& text);
// An empty function silences the print again.
void SetDebugSink(std::function<void(const std::string&)> sink);

} // namespace Orvix

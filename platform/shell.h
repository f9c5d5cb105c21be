// Starting other programs: the desktop's opener for URLs and documents, always
// with an argument vector and never through a shell.
#pragma once

#include <string>
#include <vector>

namespace platform::shell {

typedef int Error;

// Hands a URL or a local path to xdg-open. Does not wait for it; the child is
// reaped in the background. A target that could pass for an option is refused.
Error Open(const std::string& target);

// Runs argv[0] (looked up in PATH) with the arguments; with wait, answers its
// exit status in outStatus (-1 when it did not exit normally).
Error Run(const std::vector<std::string>& argv, bool wait, int* outStatus);

// True when the program is found in PATH.
bool HasProgram(const std::string& name);

} // namespace platform::shell

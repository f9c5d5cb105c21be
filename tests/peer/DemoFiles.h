// The demo server's files: a folder of samples (texts, a nested folder, a
// JPEG, a GIF and a short movie) copied from the source tree into a scratch
// folder beside the build, where uploads land too, and served from there.
#pragma once

#include <string>

namespace peer {

// Copies what sample holds into folder (files already there stay as they
// are, so earlier uploads survive) and makes the "Uploads" folder.
// Throws std::runtime_error when folder cannot be made.
void PrepareDemoFiles(const std::string& sample, const std::string& folder);

} // namespace peer

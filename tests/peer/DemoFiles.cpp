/*
 * Fills a scratch folder from a sample tree and adds the upload folder, so a second run only adds
 * what is missing.
 */
#include "tests/peer/DemoFiles.h"


#include <filesystem>
#include <stdexcept>

namespace peer {

void PrepareDemoFiles(const std::string& sample, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("demo files: cannot make " + folder + ": " + ec.message());
    // Without a sample directory the folder simply starts empty.
    if (!sample.empty() && fs::is_directory(sample))
        fs::copy(sample, folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    fs::create_directories(fs::path(folder) / "Uploads", ec);
}

} // namespace peer

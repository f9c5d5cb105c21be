#include "tests/peer/DemoFiles.h"

#include "tests/peer/MirolanServer.h"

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
    if (!sample.empty() && fs::is_directory(sample))
        fs::copy(sample, folder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    fs::create_directories(fs::path(folder) / "Uploads", ec);
}

void InstallDemoFileRights(MirolanServer& server)
{
    constexpr std::uint16_t kAgreedType = 121, kUserAccessType = 354, kAccessField = 110;
    server.OnRequest(kAgreedType, [](const Transaction&) {
        Message access;
        access.type = kUserAccessType;
        access.fields.Add(kAccessField, Bytes(8, 0xFF));
        return Reply::Ok().Then(std::move(access));
    });
}

} // namespace peer

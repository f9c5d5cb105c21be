// The script the standalone peer runs so that a person can log in with the
// client: login, agreement and agreed. Later roads (files, news, accounts,
// trackers) add their handlers here.
#pragma once

#include "tests/peer/HttpServer.h"
#include "tests/peer/MirolanServer.h"

namespace peer {

struct DemoOptions {
    std::string serverName = "Mirolan Peer";
    std::uint16_t serverVersion = 190;
    std::string agreement = "Welcome to the Mirolan test peer.\rEverything here is for testing.";
    // The agreement's banner (a BMP of kBannerWidth x kBannerHeight in
    // kBannerColour) and its link; an empty banner sends none.
    static constexpr int kBannerWidth = 200, kBannerHeight = 40;
    static constexpr std::uint32_t kBannerColour = 0x2080C0;
    std::string banner = DemoBanner();
    std::string bannerLink = "http://127.0.0.1/";

    static std::string DemoBanner();
};

void InstallDemoScript(MirolanServer& server, const DemoOptions& options = {});
void InstallDemoPages(HttpServer& http);

} // namespace peer

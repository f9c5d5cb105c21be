// The demo's server banner: once the client agreed, the demo announces a
// banner on its web server (transaction 122, kind 'URL '), which the client
// fetches and keeps for its Server Information window (Ctrl+I).
#pragma once

#include "tests/peer/HttpServer.h"
#include "tests/peer/MirolanServer.h"

#include <string>

namespace peer {

constexpr int kServerBannerWidth = 240, kServerBannerHeight = 60;
constexpr std::uint32_t kServerBannerColour = 0xC04020;

// A BMP of kServerBannerWidth x kServerBannerHeight: a band of
// kServerBannerColour above a lighter one.
std::string DemoServerBannerPicture();
// Call once the web server has its port and the answer to 121 is in
// place: the announcement follows that answer.
void InstallDemoServerBanner(MirolanServer& server, HttpServer& http);

} // namespace peer

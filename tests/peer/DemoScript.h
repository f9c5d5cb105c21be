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
};

void InstallDemoScript(MirolanServer& server, const DemoOptions& options = {});
void InstallDemoPages(HttpServer& http);

} // namespace peer

// mirolan-peer: runs the test peer's servers on loopback so that a person can
// point the client at them. Ports are printed; --port fixes the Mirolan port.
#include "tests/peer/MirolanServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

void Usage()
{
    std::printf("usage: mirolan-peer [--port N]\n"
                "  --port N   the Mirolan server's port (default: any free port)\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::uint16_t port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::uint16_t(std::atoi(argv[++i]));
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        peer::MirolanServer server;
        std::printf("mirolan server  127.0.0.1:%u\n", server.Start(port));
        std::fflush(stdout);
        while (!gStop)
            pause();
        for (const std::string& p : server.Problems())
            std::fprintf(stderr, "%s\n", p.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirolan-peer: %s\n", e.what());
        return 1;
    }
    return 0;
}

// mirolan-peer: runs the test peer's servers on loopback so that a person can
// point the client at them, and prints what the client sends.
//
// The Mirolan server takes a port P; P + 1 is kept for transfers and the HTTP
// tunnel's server end listens on P + 2, as the client expects. SOCKS and HTTP
// take ports of their own.
#include "tests/peer/DemoAccounts.h"
#include "tests/peer/DemoFiles.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/DemoScript.h"
#include "tests/peer/DemoServerBanner.h"
#include "tests/peer/DemoTracker.h"
#include "tests/peer/DemoUsers.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/SocksProxy.h"
#include "tests/peer/TransferPeer.h"
#include "tests/peer/TunnelServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// A signal handler may touch little more than a volatile sig_atomic_t, so it just sets this flag
// and the loop in main does the stopping.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Options {
    // 0 lets the system pick a free port; Start reads the chosen one back.
    std::uint16_t port = 0, socksPort = 0, httpPort = 0, trackerPort = 0;
    std::string prefs;
    std::string files, sample;
    bool quiet = false;
};

void Usage()
{
    std::printf("usage: mirolan-peer [--port N] [--socks-port N] [--http-port N] [--quiet]\n"
                "  --port N        the Mirolan server's port; the tunnel takes N + 2 (default: free ports)\n"
                "  --socks-port N  the SOCKS 4 proxy's port (default: a free port)\n"
                "  --http-port N   the HTTP server's port (default: a free port)\n"
                "  --tracker-port N  the tracker's port (default: a free port)\n"
                "  --prefs FILE    writes the client's preferences there, naming the tracker\n"
                "  --files DIR     serves the folder DIR (listings, downloads, uploads)\n"
                "  --sample DIR    first copies the sample files of DIR into the --files folder\n"
                "  --quiet         print the ports only\n");
}

// Takes a whole decimal number and leaves out untouched on failure. "80x" fails because end stops
// at the x. The limit of 65533 leaves room for the tunnel at P + 2: 65533 + 2 = 65535, the last
// port a 16-bit number holds.
bool ParsePort(const char* text, std::uint16_t& out)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 65533)
        return false;
    out = std::uint16_t(v);
    return true;
}

// Starts the Mirolan server and the tunnel two ports above it; with no fixed
// port, tries free ports until P + 2 is free too.
void StartGroup(peer::MirolanServer& server, peer::TunnelServer& tunnel, std::uint16_t fixed)
{
    for (int attempt = 0;; ++attempt) {
        std::uint16_t port = server.Start(fixed);
        // Set before the tunnel listens, so its first client already has a target.
        tunnel.SetTarget(port);
        try {
            tunnel.Start(std::uint16_t(port + 2));
            return;
        } catch (const std::exception&) {
            // A fixed port cannot be swapped for another, so its failure goes straight to the
            // caller. Otherwise attempts 0 to 20 give 21 tries in all.
            if (fixed || attempt == 20)
                throw;
            // Start throws on a running server, so it is stopped before the next try, which asks
            // for a new free port.
            server.Stop();
        }
    }
}

// The same with files: the transfer port P + 1 is the file server's.
void StartFileGroup(peer::TransferPeer& files, peer::TunnelServer& tunnel)
{
    for (int attempt = 0;; ++attempt) {
        std::uint16_t port = files.Start();
        tunnel.SetTarget(port);
        try {
            tunnel.Start(std::uint16_t(port + 2));
            return;
        } catch (const std::exception&) {
            // The same 21 tries; a failure of files.Start itself lies outside the try block and is
            // not repeated.
            if (attempt == 20)
                throw;
            files.Stop();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool ok = true;
        // An option that needs a value but stands last matches no branch and ends in the usage
        // text with exit code 2.
        if (arg == "--port" && i + 1 < argc)
            ok = ParsePort(argv[++i], o.port);
        else if (arg == "--socks-port" && i + 1 < argc)
            ok = ParsePort(argv[++i], o.socksPort);
        else if (arg == "--http-port" && i + 1 < argc)
            ok = ParsePort(argv[++i], o.httpPort);
        else if (arg == "--tracker-port" && i + 1 < argc)
            ok = ParsePort(argv[++i], o.trackerPort);
        else if (arg == "--prefs" && i + 1 < argc)
            o.prefs = argv[++i];
        else if (arg == "--files" && i + 1 < argc)
            o.files = argv[++i];
        else if (arg == "--sample" && i + 1 < argc)
            o.sample = argv[++i];
        else if (arg == "--quiet")
            o.quiet = true;
        else if (arg == "--help") {
            Usage();
            return 0;
        } else
            ok = false;
        if (!ok) {
            Usage();
            return 2;
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        peer::DemoUsers users; // outlives the server that calls it
        peer::AccountTable accounts(peer::DemoAccounts()); // outlives the server's handlers
        std::unique_ptr<peer::TransferPeer> files;
        std::unique_ptr<peer::FolderRequests> folders;
        std::unique_ptr<peer::MirolanServer> plain;
        if (!o.files.empty()) {
            peer::PrepareDemoFiles(o.sample, o.files);
            files = std::make_unique<peer::TransferPeer>(o.files);
            // Information, new folders, renames, moves, aliases and deletes on
            // the same folder; the listing stays the transfer peer's.
            folders = std::make_unique<peer::FolderRequests>(o.files);
            folders->Install(files->Server());
            peer::TransferPeer* served = files.get();
            files->Server().OnRequest(200, [served](const peer::Transaction& t) { return served->List(t); });
        } else {
            plain = std::make_unique<peer::MirolanServer>();
        }
        // Either files or plain is set, and from here on both cases share this one reference.
        peer::MirolanServer& server = files ? files->Server() : *plain;
        peer::TunnelServer tunnel;
        peer::SocksProxy socks;
        peer::HttpServer http;
        peer::TrackerServer tracker;
        // These handlers go in before the servers start, so the first client finds them in place.
        peer::InstallDemoScript(server);
        accounts.Install(server);
        peer::DemoMessages().Install(server); // the board, broadcasts and a private message after login
        users.Install(server); // after the messages: the whole user list, the host among them
        peer::InstallDemoPages(http);
        if (files)
            StartFileGroup(*files, tunnel);
        else
            StartGroup(server, tunnel, o.port);
        socks.Start(o.socksPort);
        http.Start(o.httpPort);
        peer::InstallDemoServerBanner(server, http);
        // The tracker's reply is built from the server's port, which is known once the server has
        // started, and is set before the tracker takes clients.
        tracker.SetReply(peer::DemoTrackerReply(server.Port()));
        tracker.Start(o.trackerPort);
        // Needs the tracker's real port, so it comes after its Start.
        if (!o.prefs.empty())
            peer::WriteDemoPrefs(o.prefs, tracker.Port());
        std::printf("mirolan server  127.0.0.1:%u\n", server.Port());
        std::printf("http tunnel     127.0.0.1:%u\n", tunnel.Port());
        std::printf("socks proxy     127.0.0.1:%u\n", socks.Port());
        std::printf("http server     127.0.0.1:%u\n", http.Port());
        std::printf("tracker         127.0.0.1:%u\n", tracker.Port());
        if (files)
            std::printf("files           %s\n", o.files.c_str());
        // Output to a pipe is held in a buffer, so a program waiting for the ports would not see
        // them without this.
        std::fflush(stdout);

        // The position here is the index into seenProblems, so a further server means raising both
        // counts of 5.
        const peer::PeerServer* all[] = {&server, &tunnel, &socks, &http, &tracker};
        std::size_t seen = 0, seenHttp = 0, seenProblems[5] = {};
        // The servers work on their own threads; this loop just prints, and notices a signal after
        // about 200 ms of sleep at most.
        while (!gStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (o.quiet)
                continue;
            // seen keeps its place between passes: with 3 printed and 5 received, entries 3 and 4
            // are printed now.
            auto received = server.Received();
            for (; seen < received.size(); ++seen) {
                const peer::Transaction& t = received[seen];
                std::printf("[%zu] %s type %u id %u: %s\n", t.connection, t.IsReply() ? "reply" : "request",
                            unsigned(t.Type()), unsigned(t.Id()),
                            t.fieldsValid ? peer::Describe(t.fields).c_str() : t.fieldError.c_str());
            }
            auto requests = http.Requests();
            for (; seenHttp < requests.size(); ++seenHttp)
                std::printf("http: %s\n", requests[seenHttp].requestLine.c_str());
            for (std::size_t i = 0; i < 5; ++i) {
                auto problems = all[i]->Problems();
                for (; seenProblems[i] < problems.size(); ++seenProblems[i])
                    std::printf("problem: %s\n", problems[seenProblems[i]].c_str());
            }
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        // A port already in use ends here, for one, with the server's name and the port in the
        // text.
        std::fprintf(stderr, "mirolan-peer: %s\n", e.what());
        return 1;
    }
    // The end of the try block has already destroyed the servers, which stops their threads.
    return 0;
}

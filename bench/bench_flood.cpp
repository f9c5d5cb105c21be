// The interface during a flood: the client (its application, the real
// dispatcher, a shown public chat window on the off-screen display and the
// chat log on) connected to the test peer, which sends 1,000,000 chat lines
// of 44 bytes in one go, as fast as the client reads them. Meanwhile a typist
// on another thread types a line at random moments (10 to 50 ms after the
// last one arrived): the keys are an event posted to the main loop, as the
// window system's are, and the line is timed until the peer has it. Rounds
// alternate the session's bounded turns with the same client whose session
// reads on for as long as bytes come (the turn size set to unbounded).
// Every line must be shown and logged in order. Then a 1 GiB download in
// progress, with and without the typist, in rounds of its own: a download
// moves by a fifth from one round to the next here, so five would be noise.
// Then the flood again through the HTTP tunnel (the peer's tunnel end
// relaying to the server), in fewer rounds: only its typed line has a target.
// A flood's round moves by a quarter either way on a busy machine, and five
// rounds let the throughput's median miss now and then: fifteen by default.
// Targets: the slowest typed line of a round at most 100 ms (median of the
// rounds), the flood at least 0.9 of the unbounded client's throughput,
// the download at least 0.95 of its speed without the typing; through the
// tunnel the slowest typed line as over the direct connection (its
// throughput against unbounded turns is printed for the record).
//
//   bench_flood [--lines N] [--download-mb N] [--rounds R] [--download-rounds R]
//               [--tunnel-rounds R] (1,000,000, 1024, 15, 21, 5)
#include "bench/BenchPump.h"
#include "bench/BenchRounds.h"
#include "client/app/CMyApplication.h"
#include "client/app/CMyChatLog.h"
#include "client/app/MyClientIDs.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransport.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"
#include "platform/event_loop.h"
#include "tests/peer/TransferPeer.h"
#include "tests/peer/TunnelServer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::PumpUntil;
using bench::P;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using peer::Bytes;

constexpr std::size_t kLineSize = 44;


std::string Line(std::size_t i)
{
    char number[16];
    std::snprintf(number, sizeof number, "%07zu", i);
    std::string line = std::string("\r Mira:  line ") + number + " ";
    line.resize(kLineSize, 'x');
    return line;
}

// The flood as the server writes it: one chat transaction per line.
Bytes FloodStream(std::size_t lines)
{
    Bytes out;
    out.reserve(lines * (20 + 6 + kLineSize));
    for (std::size_t i = 0; i < lines; i++) {
        peer::FieldList f;
        f.AddText(101, Line(i));
        const Bytes data = f.Encode();
        peer::TransactHeader h;
        h.type = 106;
        h.id = 0x40000000u + std::uint32_t(i);
        h.totalSize = h.dataSize = std::uint32_t(data.size());
        const Bytes head = h.Encode();
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// Types a line into the public chat at random moments until stopped, each
// as an event on the main loop, and times it until the server has it.
class Typist {
public:
    Typist(peer::MirolanServer& server, platform::EventLoop& loop, std::uint32_t seed)
        : mServer(server), mLoop(loop), mRng(seed), mSeed(seed)
    {
    }
    ~Typist() { Stop(); }

    void Start()
    {
        mStop = false;
        mThread = std::thread([this] { Run(); });
    }
    // Halt ends the typing at once; Stop also waits for the thread, which
    // may sleep or wait on the peer for up to 50 ms more: that wait stays
    // out of the times measured.
    void Halt() { mStop = true; }
    void Stop()
    {
        Halt();
        if (mThread.joinable())
            mThread.join();
    }
    // Milliseconds each typed line took; a line still on its way counts
    // from its typing to the stop.
    const std::vector<double>& Latencies() const { return mLatencies; }

private:
    void Run()
    {
        while (!mStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10 + mRng() % 41));
            if (mStop)
                return;
            const std::string text = "typed " + std::to_string(mSeed) + "." + std::to_string(mNext++);
            const auto typed = Clock::now();
            mLoop.Post([text] {
                CMyPublicChatWin* chat = gApp->publicChatWindow;
                if (!chat)
                    return; // typed after its round
                chat->GetEntryText()->SetText(text.data(), Uint32(text.size()));
                SHitRecord hit{};
                hit.id = kCmdSendPublicChat;
                hit.type = kHitAction;
                gApp->HandleViewHit(chat, &hit); // what Return in the entry does
            });
            for (;;) {
                const bool arrived = mServer
                                         .WaitForRequestWhere(
                                             [&](const peer::Transaction& t) {
                                                 return t.header.type == 105 && t.fields.Text(101) == text;
                                             },
                                             peer::Millis(50))
                                         .has_value();
                if (arrived || mStop) {
                    mLatencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - typed).count());
                    break;
                }
            }
        }
    }

    peer::MirolanServer& mServer;
    platform::EventLoop& mLoop;
    std::mt19937 mRng;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::vector<double> mLatencies;
    std::uint32_t mSeed;
    std::size_t mNext = 0;
};

std::string ChatText(CTextView* view)
{
    std::string s(view->GetTextLength(), '\0');
    if (!s.empty())
        UEditText::GetText(view->GetEngine(), s.data(), Uint32(s.size()));
    return s;
}

// Every line's number in the log, in order, once each.
bool LoggedInOrder(const std::string& path, std::size_t lines)
{
    std::ifstream in(path, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines; i++) {
        char marker[32];
        std::snprintf(marker, sizeof marker, "line %07zu ", i);
        at = log.find(marker, at);
        if (at == std::string::npos)
            return false;
        at += std::strlen(marker);
    }
    return true;
}

double Max(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t lines = 1000000;
    std::uint64_t megabytes = 1024;
    int rounds = 15;
    int downloadRounds = 21;
    int tunnelRounds = 5;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--lines") == 0 && i + 1 < argc)
            lines = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--download-mb") == 0 && i + 1 < argc)
            megabytes = std::strtoull(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--download-rounds") == 0 && i + 1 < argc)
            downloadRounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--tunnel-rounds") == 0 && i + 1 < argc)
            tunnelRounds = std::atoi(argv[++i]);
    }
    if (lines == 0 || lines > 9999999 || megabytes == 0 || megabytes > 4000 || rounds < 1 || rounds > 100 ||
        downloadRounds < 1 || downloadRounds > 100 || tunnelRounds < 1 || tunnelRounds > 100) {
        std::fprintf(stderr, "bench_flood: --lines 1..9999999, --download-mb 1..4000, --rounds 1..100, "
                             "--download-rounds 1..100, --tunnel-rounds 1..100\n");
        return 2;
    }

    bench::TempFolder folder("flood");
    const std::string remote = folder.Path() + "/remote", local = folder.Path() + "/local";
    fs::create_directories(remote);
    fs::create_directories(local);
    fs::create_directories(folder.Path() + "/program/Data");
    UMyDataFolder::SetProgramFolder(folder.Path() + "/program");
    const std::string logPath = folder.Path() + "/program/Data/" + CMyChatLog::kFileName;
    const std::string source = remote + "/big.bin";
    bench::WritePatternFile(source, megabytes);

    platform::display::OffscreenDisplay display;
    UGraphics::Init();
    UWindow::SetDisplay(&display);
    auto loop = platform::CreatePollEventLoop(&platform::clock::SystemClock::Get());
    platform::SetMainLoop(loop.get());
    UTransport::Init();
    peer::TransferPeer files(remote);
    peer::MirolanServer& server = files.Server();
    server.OnRequest(107, peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)));
    server.SetRecordSent(false);
    const std::uint16_t port = files.Start();
    auto* app = new CMyApplication();
    gApp = app;
    std::string address, login, password;
    app->Connect(P(address, "127.0.0.1:" + std::to_string(port)), nullptr, P(login, ""), P(password, ""), 0, 0);
    if (!PumpUntil(loop.get(), [&] { return app->IsLoggedIn(); }, std::chrono::seconds(10))) {
        std::fprintf(stderr, "bench_flood: no login\n");
        return 1;
    }
    std::size_t connection = server.ConnectionCount() - 1;

    std::string expected; // what the chat shows: the first line without its CR
    for (std::size_t i = 0; i < lines; i++)
        expected += Line(i);
    expected.erase(0, 1);
    const Bytes stream = FloodStream(lines);
    std::printf("bench_flood: %zu chat lines (%zu bytes) over loopback, a line typed every 10 to 50 ms, %d rounds\n",
                lines, stream.size(), rounds);

    bool ok = true;
    std::vector<double> worst, all, unboundedWorst;
    std::uint32_t seed = 1;
    auto flood = [&](Uint32 turnSize, std::vector<double>& worstOfRound, std::vector<double>& typed) {
        auto* chat = new CMyPublicChatWin(nullptr);
        app->publicChatWindow = chat;
        chat->SetVisible(1);
        fs::remove(logPath);
        app->chatLog->SetEnabled(true);
        UTransactSession::SetTurnSize(app->session, turnSize);
        UApplication::ProcessMessages();
        Typist typist(server, *loop, seed++);
        const std::size_t size = expected.size();
        CTextView* text = chat->GetChatText();
        bool shown = false;
        const bench::Sample s = bench::Measure([&] {
            server.SendRaw(connection, stream);
            typist.Start();
            shown = PumpUntil(loop.get(), [&] { return text->GetTextLength() >= size; }, std::chrono::seconds(600));
            typist.Halt();
        });
        typist.Stop();
        app->chatLog->SetEnabled(false);
        const bool inOrder = shown && ChatText(text) == expected;
        const bool logged = LoggedInOrder(logPath, lines);
        if (!inOrder || !logged)
            std::fprintf(stderr, "bench_flood: the lines were %s%s\n", inOrder ? "" : "not all shown in order ",
                         logged ? "" : "not all logged in order");
        ok = ok && inOrder && logged && !UTransactSession::IsBroken(app->session);
        worstOfRound.push_back(Max(typist.Latencies()));
        if (turnSize != UTransactSession::kUnboundedTurn)
            typed.insert(typed.end(), typist.Latencies().begin(), typist.Latencies().end());
        app->publicChatWindow = nullptr;
        delete chat;
        return s;
    };
    const bench::Rounds f = bench::Alternate(
        rounds, [&](int) { return flood(UTransactSession::kUnboundedTurn, unboundedWorst, all); },
        [&](int) { return flood(UTransactSession::kDefaultTurnSize, worst, all); });
    UTransactSession::SetTurnSize(app->session, UTransactSession::kDefaultTurnSize);

    bool met = true;
    std::printf(" flood%s\n", ok ? "" : "  [FAILED]");
    bench::PrintSide("unbounded turns:", f.base, double(stream.size()));
    bench::PrintSide("bounded turns:", f.ours, double(stream.size()));
    std::printf("  %-24s %9.0f lines/s (bounded), %.0f lines/s (unbounded)\n", "throughput:",
                double(lines) / bench::Median([&] {
                    std::vector<double> v;
                    for (const auto& s : f.ours)
                        v.push_back(s.seconds);
                    return v;
                }()),
                double(lines) / bench::Median([&] {
                    std::vector<double> v;
                    for (const auto& s : f.base)
                        v.push_back(s.seconds);
                    return v;
                }()));
    const bench::Spread typedWorst = bench::SpreadOf(worst);
    std::printf("  %-24s %zu lines, median %.1f ms, max %.1f ms\n", "typed lines (bounded):", all.size(),
                bench::Median(all), Max(all));
    std::printf("  %-24s slowest of a round %.1f ms median (unbounded, for the record)\n", "typed lines (unbounded):",
                bench::Median(unboundedWorst));
    met = bench::Within("slowest typed line:", typedWorst, "ms", bench::Bound::AtMost, 100) && met;
    met = bench::Target("bounded / unbounded:", bench::RatioOf(f, bench::Ratio::Throughput), bench::Ratio::Throughput,
                        0.9) &&
          met;

    // The download half: the same task with and without the typist.
    auto* chat = new CMyPublicChatWin(nullptr);
    app->publicChatWindow = chat;
    chat->SetVisible(1);
    const std::uint64_t size = megabytes << 20;
    std::vector<double> downloadWorst, downloadAll;
    auto download = [&](int round, bool typing) {
        const std::string into = bench::TempFolder::Join(local, typing ? "typed" : "quiet", round);
        fs::create_directories(into);
        const std::string target = into + "/big.bin";
        Typist typist(server, *loop, seed++);
        bool done = false;
        Uint8 gone = 0; // set when the task object goes
        Uint8 cut = 0;  // set when it goes unfinished
        const bench::Sample s = bench::Measure([&] {
            std::string name;
            StFileRef ref(UFileSys::NewRefFromPath(target.data(), Uint32(target.size())));
            auto* task = new CMyDownloadFileTask(nullptr, 0, P(name, "big.bin"), P(name, "big.bin"), ref.Get(), false,
                                                 false, true, false, &gone, &cut);
            if (typing)
                typist.Start();
            // the reap timer may delete the task in the step it finishes
            done = PumpUntil(loop.get(), [&] { return gone || task->IsFinished(); }, std::chrono::seconds(600));
            typist.Halt();
        });
        typist.Stop();
        // only a whole download renames its partial file to the target
        std::error_code ignored;
        ok = ok && done && !cut && fs::file_size(target, ignored) == size;
        ok = PumpUntil(loop.get(), [&] { return gone != 0; }, std::chrono::seconds(60)) && ok;
        fs::remove_all(into);
        if (typing) {
            downloadWorst.push_back(Max(typist.Latencies()));
            downloadAll.insert(downloadAll.end(), typist.Latencies().begin(), typist.Latencies().end());
        }
        return s;
    };
    const bench::Rounds d = bench::Alternate(
        downloadRounds, [&](int round) { return download(round, false); }, [&](int round) { return download(round, true); });
    app->publicChatWindow = nullptr;
    delete chat;

    const double flat = double(size);
    std::printf(" download of %llu MiB, %d rounds%s\n", (unsigned long long)megabytes, downloadRounds,
                ok ? "" : "  [FAILED]");
    bench::PrintSide("without typing:", d.base, flat);
    bench::PrintSide("with typing:", d.ours, flat);
    std::printf("  %-24s %zu lines, median %.1f ms, max %.1f ms\n", "typed lines:", downloadAll.size(),
                bench::Median(downloadAll), Max(downloadAll));
    const bench::Spread dw = bench::SpreadOf(downloadWorst);
    met = bench::Within("slowest typed line:", dw, "ms", bench::Bound::AtMost, 100) && met;
    met = bench::Target("typing / quiet:", bench::RatioOf(d, bench::Ratio::Throughput), bench::Ratio::Throughput,
                        0.95) &&
          met;

    // The flood again over the HTTP tunnel: the connect command aims at the
    // given port + 2, where the peer's tunnel end relays to the server.
    peer::TunnelServer tunnel;
    tunnel.SetTarget(port);
    const std::uint16_t tunnelPort = tunnel.Start();
    const std::size_t connections = server.ConnectionCount();
    app->Disconnect();
    PumpUntil(loop.get(), [&] { return !app->IsLoggedIn(); }, std::chrono::seconds(10));
    app->options.optMore |= kOptMoreTunnel;
    app->Connect(P(address, "127.0.0.1:" + std::to_string(tunnelPort - 2)), nullptr, P(login, ""), P(password, ""), 0,
                 0);
    if (!PumpUntil(loop.get(), [&] { return server.ConnectionCount() > connections && app->IsLoggedIn(); },
                   std::chrono::seconds(10))) {
        std::fprintf(stderr, "bench_flood: no login through the tunnel\n");
        return 1;
    }
    connection = server.ConnectionCount() - 1;
    std::vector<double> tunnelWorst, tunnelAll, tunnelUnboundedWorst, tunnelUnboundedAll;
    const bench::Rounds t = bench::Alternate(
        tunnelRounds, [&](int) { return flood(UTransactSession::kUnboundedTurn, tunnelUnboundedWorst, tunnelUnboundedAll); },
        [&](int) { return flood(UTransactSession::kDefaultTurnSize, tunnelWorst, tunnelAll); });
    UTransactSession::SetTurnSize(app->session, UTransactSession::kDefaultTurnSize);
    std::printf(" flood through the tunnel, %d rounds%s\n", tunnelRounds, ok ? "" : "  [FAILED]");
    bench::PrintSide("unbounded turns:", t.base, double(stream.size()));
    bench::PrintSide("bounded turns:", t.ours, double(stream.size()));
    std::printf("  %-24s %zu lines, median %.1f ms, max %.1f ms\n", "typed lines (bounded):", tunnelAll.size(),
                bench::Median(tunnelAll), Max(tunnelAll));
    std::printf("  %-24s slowest of a round %.1f ms median (unbounded, for the record)\n", "typed lines (unbounded):",
                bench::Median(tunnelUnboundedWorst));
    const bench::Spread tw = bench::SpreadOf(tunnelWorst);
    met = bench::Within("slowest typed line:", tw, "ms", bench::Bound::AtMost, 100) && met;
    bench::PrintRatio("bounded / unbounded:", bench::RatioOf(t, bench::Ratio::Throughput), "for the record");
    app->Disconnect();
    UApplication::ProcessMessages();

    delete app;
    gApp = nullptr;
    tunnel.Stop();
    files.Stop();
    platform::SetMainLoop(nullptr);
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(ok && met);
}

// The server's side of a folder upload: the words it answers each item
// with (3 next, 1 send, 2 resume with its record), of any bytes, sent by
// the test peer over loopback at once; then the server goes silent. The
// local folder holds two files and two folders; whatever the server says,
// the task ends, and sends no more than the folder holds.
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/threads.h"
#include "tests/support/ClientFakes.h"
#include "tests/peer/RawServer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFolderBytes = 2 * 4096 + 300;

struct World {
    platform::clock::ManualClock clock{5000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    std::string folder = FuzzTempFolder("mirolan-fuzz-upload") + "/up";
    peer::RawServer server;
    std::uint16_t port = 0;
    std::size_t connections = 0;
    CMyApplication* app;
    FakeAlerts alerts;
    World()
    {
        platform::SetMainLoop(loop.get());
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        UError::SetAlertProc([](const char*, const Uint8*, Uint32) {});
        UApplication::SetMessageHandler(nullptr, nullptr); // the task is stepped here
        fs::create_directories(folder + "/sub/empty");
        std::ofstream(folder + "/a.txt") << std::string(300, 'a');
        std::ofstream(folder + "/sub/b.bin") << std::string(2 * 4096, 'b');
        platform::threads::WithAlarmBlocked([&] { port = server.Start(); }); // the peer leaves the alarm to the fuzzer
    }
    // Steps the task until it ends. A step that changes nothing waits for
    // the peer's bytes; once the server sent all it had and a step changes
    // nothing, the server has gone silent: the clock moves past the stall
    // limit, and the task must fail. The work is bounded, not the time: a
    // loaded machine is slow, a task that never ends steps without end.
    void Run(CMyUploadFldrTask* task, std::size_t index, std::size_t size)
    {
        constexpr int kMaxSteps = 20000, kMaxWaits = 1000;
        auto step = [&] {
            loop->Pump(platform::PumpMode::DontWait);
            UApplication::ProcessMessages(); // the application deletes a finished task
            if (!app->IsTaskListed(task))
                return false;
            task->Process();
            return !task->IsFinished();
        };
        auto state = [&] {
            return std::make_tuple(task->stage, task->itemsDone, task->itemSent, UTransport::GetUnsentSize(task->transfer),
                                   UTransport::GetReceiveSize(task->transfer), server.RawSent(index).size());
        };
        auto before = state();
        int steps = 0, waits = 0;
        while (step()) {
            if (++steps > kMaxSteps || waits > kMaxWaits)
                __builtin_trap(); // neither finished nor failed
            auto now = state();
            if (now == before) {
                if (std::get<5>(now) == size) {
                    clock.Advance(CMyUploadFldrTask::kStallLimit);
                    if (!step())
                        return;
                } else {
                    ++waits;
                    loop->PumpWithin(50); // the peer's bytes are on their way
                }
            }
            before = state();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size > 4096)
        return 0;
    world.server.SetGreeting(peer::Bytes(data, data + size));
    StFileRef ref(UFileSys::NewRefFromPath(world.folder.data(), Uint32(world.folder.size())));
    CMyUploadFldrTask* task = nullptr;
    try {
        task = new CMyUploadFldrTask(nullptr, 0, ref.Get(), false, false);
        task->transfer = UTransport::New(1, true, 0);
        STransportAddress address;
        std::string host = "127.0.0.1:" + std::to_string(world.port);
        Uint32 n = UTransport::MakeAddress(address, host.data(), Uint32(host.size()), world.port);
        UTransport::Connect(task->transfer, &address, n, 5);
        task->stage = CMyUploadFldrTask::kStageConnecting;
        world.server.WaitForConnections(world.connections + 1);
        world.Run(task, world.connections, size);
    } catch (const SError&) {
    }
    if (task && !world.app->IsTaskListed(task))
        task = nullptr; // finished, and deleted by the application
    if (!task || task->itemsDone > 0)
        FuzzReached(); // the server's first word was taken
    world.server.Close(world.connections, false);
    if (world.server.RawReceived(world.connections).size() > 64 * 1024 + kFolderBytes)
        __builtin_trap();
    ++world.connections;
    delete task;
    UApplication::FlushMessages(nullptr, nullptr, nullptr);
    return 0;
}

// What a server sends on a connection of its own, through the tasks that
// read it: the first byte picks a file download, a banner download, a text
// preview, a tracker's listing or a banner fetched from the web; the next
// four (big-endian) are the size the reply announces (the tracker and web
// banner tasks ask with no transaction); the rest
// is sent by the test peer over loopback as soon as the task connects, and
// then the server closes. Whatever arrives, the task ends, and keeps no
// more than was announced.
#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/net/STransactHeader.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/threads.h"
#include "tests/peer/RawServer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

const Uint8 kPath[] = {0, 1, 0, 0, 4, 'd', 'o', 'c', 's'};

void AddInteger(std::vector<Uint8>& list, Uint16 id, Uint32 value)
{
    const Uint8 field[] = {Uint8(id >> 8), Uint8(id), 0, 4, Uint8(value >> 24), Uint8(value >> 16), Uint8(value >> 8),
                           Uint8(value)};
    list.insert(list.end(), field, field + sizeof field);
    list[1]++;
}

struct World : FuzzClientWorld {
    platform::clock::ManualClock clock{5000};
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    std::string folder = FuzzTempFolder("mirolan-fuzz-stream");
    peer::RawServer server;
    std::uint16_t port = 0;
    std::size_t connections = 0;
    // The windows of the base go after this loop: what they post then goes
    // to the default loop, never to this one once it is gone.
    ~World() { platform::SetMainLoop(nullptr); }
    World()
    {
        platform::SetMainLoop(loop.get());
        MakeApplication(folder);
        UError::SetAlertProc([](const char*, const Uint8*, Uint32) {});
        platform::threads::WithAlarmBlocked([&] { port = server.Start(); }); // the peer leaves the alarm to the fuzzer
        // the transfer port is the one after the server's
        const std::string host = "127.0.0.1";
        UTransport::MakeAddress(app->serverAddress, host.data(), Uint32(host.size()), port);
        app->serverPort = Uint16(port - 1);
    }
    CMyTask* Start(Uint8 kind)
    {
        switch (kind % 5) {
        case 4: {
            const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/banner.html";
            return new CMyGetBannerTask("Banner"_pstr, url.data(), Uint32(url.size()), 0);
        }
        case 3: {
            Uint8 address[32];
            const std::string text = "127.0.0.1:" + std::to_string(port);
            address[0] = Uint8(text.size());
            std::copy(text.begin(), text.end(), address + 1);
            return new CMyGetTrackServListTask(address, "Tracker"_pstr, 1, ""_pstr, ""_pstr);
        }
        case 0: {
            const std::string path = folder + "/file.bin";
            StFileRef target(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
            return new CMyDownloadFileTask(kPath, sizeof kPath, "file.bin"_pstr, "file.bin"_pstr,
                                           target.Get(), false, false, true, false);
        }
        case 1: return new CMyDownloadBannerTask(0, nullptr);
        case 2:
        default:
            return new CMyViewFileTask(kPath, sizeof kPath, "note.txt"_pstr, "note.txt"_pstr, 'TEXT',
                                       'ttxt', false, true);
        }
    }
    // The reply to the task's request: a reference number and the size.
    void Reply(CMyTransactTask* task, Uint32 size)
    {
        std::vector<Uint8> fields = {0, 0};
        AddInteger(fields, kFieldRefNum, 77);
        AddInteger(fields, kFieldTransferSize, size);
        AddInteger(fields, kFieldFileSize, size);
        STransactHeader header;
        header.isReply = 1;
        header.type = UTransaction::GetType(task->transaction);
        header.id = UTransaction::GetID(task->transaction);
        header.totalSize = header.dataSize = Uint32(fields.size());
        std::vector<Uint8> reply(kTransactHeaderSize);
        header.Write(reply.data());
        reply.insert(reply.end(), fields.begin(), fields.end());
        UTransactSession::Accept(app->session, reply.data(), Uint32(reply.size()));
    }
    // Steps the task until it ends. A step that changes nothing waits for
    // the peer; once the task asked and the server sent all it had, the
    // server closes, and after that
    // the clock moves past the stall limits. Bounded by work, not time.
    bool Run(CMyTask* task, std::size_t index, std::size_t size, std::size_t request)
    {
        constexpr int kMaxSteps = 20000, kMaxWaits = 1000;
        auto step = [&] {
            loop->Pump(platform::PumpMode::DontWait);
            UApplication::ProcessMessages();
            if (!app->IsTaskListed(task) || task->IsFinished())
                return false;
            task->Process();
            return app->IsTaskListed(task) && !task->IsFinished();
        };
        // the task's latest connection: a web banner connects again for its picture
        auto latest = [&] {
            const std::size_t count = server.ConnectionCount();
            return count > index ? count - 1 : index;
        };
        auto state = [&] {
            return std::make_tuple(task->stage, server.ConnectionCount(), server.RawSent(latest()).size());
        };
        auto before = state();
        std::size_t closedUpTo = index; // this input's connections before it are closed
        int steps = 0, waits = 0;
        while (step()) {
            if (++steps > kMaxSteps || waits > kMaxWaits)
                __builtin_trap(); // neither finished nor failed
            auto now = state();
            if (now == before) {
                // A connection is closed once the task asked and everything
                // went out, or when the task waits too long for either; with
                // all closed, the clock moves past the stall limits.
                const std::size_t count = server.ConnectionCount();
                if (count > closedUpTo) {
                    const bool asked = server.RawReceived(count - 1).size() >= request;
                    if ((asked && std::get<2>(now) == size) || waits > kMaxWaits / 2) {
                        for (std::size_t i = closedUpTo; i < count; i++)
                            server.Close(i, true);
                        closedUpTo = count;
                    }
                } else if (closedUpTo > index) {
                    clock.Advance(60 * 1000);
                }
                ++waits;
                loop->PumpWithin(20);
            }
            before = state();
        }
        return true;
    }
    void Reset()
    {
        while (app->tasks.GetCount())
            delete static_cast<CMyTask*>(app->tasks.GetItem(1));
        UApplication::FlushMessages(nullptr, nullptr, nullptr);
        UTransactSession::Dispose(app->session);
        app->session = nullptr;
        alerts.shown.clear();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 5 || size > 1 << 16)
        return 0;
    const Uint32 announced = Uint32(data[1]) << 24 | Uint32(data[2]) << 16 | Uint32(data[3]) << 8 | data[4];
    const peer::Bytes stream(data + 5, data + size);
    world.server.SetGreeting(stream);
    world.OpenSession(197, false);
    const std::size_t index = world.server.ConnectionCount();
    const std::size_t request = data[0] % 5 == 3 ? 6 : 16; // the tracker's request, a header or HTTP request
    Uint32 kept = 0;
    try {
        CMyTask* task = world.Start(data[0]);
        if (auto* asking = dynamic_cast<CMyTransactTask*>(task)) {
            if (!asking->transaction)
                asking->Process(); // the transfer tasks ask in their first step
            if (asking->transaction)
                world.Reply(asking, announced);
        }
        world.Run(task, index, stream.size(), request);
        if (world.app->IsTaskListed(task)) {
            if (auto* file = dynamic_cast<CMyDownloadTask*>(task))
                kept = file->received;
            else if (auto* banner = dynamic_cast<CMyDownloadBannerTask*>(task))
                kept = banner->received;
        }
    } catch (const SError&) {
    }
    if (kept > announced)
        __builtin_trap(); // more than the server announced
    for (Uint32 i = 1; i <= CMyViewFileWin::Count(); i++)
        if (CMyViewFileWin::At(i)->GetReceived() > announced)
            __builtin_trap(); // a preview holding more than the server announced
    // Connected, asked, and the server's bytes went out.
    // A file's stream begins as a flattened file does, a tracker's listing
    // with its own mark, a web server's reply with its protocol; a banner or
    // preview takes a size it can hold.
    static const Uint8 kFlattened[4] = {'F', 'I', 'L', 'P'}, kListing[4] = {'M', 'R', 'R', 'K'},
                       kHttp[4] = {'H', 'T', 'T', 'P'};
    const Uint8 kind = data[0] % 5;
    const Uint8* mark = kind == 0 ? kFlattened : kind == 3 ? kListing : kind == 4 ? kHttp : nullptr;
    const bool begins = mark ? stream.size() >= 4 && std::equal(mark, mark + 4, stream.begin())
                             : announced > 0 && announced <= CMyDownloadBannerTask::kMaxBannerSize;
    if (world.server.ConnectionCount() > index && world.server.RawReceived(index).size() >= request && !stream.empty() &&
        begins)
        FuzzReached();
    for (std::size_t i = index; i < world.server.ConnectionCount(); i++)
        world.server.Close(i, false);
    world.Reset();
    // The previews the task made (real windows) go with the input.
    while (CMyViewFileWin::Count())
        delete CMyViewFileWin::At(1);
    return 0;
}

// What a server sends a streamed movie's download: the first four bytes
// (big-endian) are the file size the listing gave, the rest is sent by the
// test peer over loopback as soon as the movie data provider connects; then
// the server closes. The provider's thread receives it into the unflattener
// and its temporary file; whatever arrives, the download ends, and never
// offers more than the file's size.
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "streaming/datahandler/CDataProvider.h"
#include "platform/threads.h"
#include "tests/peer/RawServer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace {

using Orvix::CDataProvider;

struct World {
    peer::RawServer server;
    std::uint16_t port = 0;
    World()
    {
        platform::threads::WithAlarmBlocked([&] { port = server.Start(); }); // the peer leaves the alarm to the fuzzer
        Orvix::SDataHandlerTimeouts t;
        t.connectMs = 5000;
        t.fileMs = 600;
        t.bytesMs = 400;
        t.tickMs = 5;
        CDataProvider::SetTimeouts(t);
        CDataProvider::SetTempFolder(Orvix::CString((FuzzTempFolder("mirolan-fuzz-movie") + "/").c_str()));
    }
};

bool Running(CDataProvider& p)
{
    const auto s = p.State();
    return s == CDataProvider::EState::kConnecting || s == CDataProvider::EState::kDownloading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 4 || size > 1 << 16)
        return 0;
    const std::uint32_t fileSize = std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 |
                                   std::uint32_t(data[2]) << 8 | data[3];
    const peer::Bytes stream(data + 4, data + size);
    world.server.SetGreeting(stream);
    const std::size_t index = world.server.ConnectionCount();
    auto provider = std::make_unique<CDataProvider>("127.0.0.1", "clip.mov", world.port, fileSize, 7, "clip.tmp",
                                                    "video/quicktime", 1450143565);
    // Once the provider asked and the server's bytes went out, the server
    // closes; a hang here is the run's time-out.
    bool closed = false;
    while (Running(*provider)) {
        if (!closed && world.server.ConnectionCount() > index && world.server.RawReceived(index).size() >= 16 &&
            world.server.RawSent(index).size() == stream.size()) {
            world.server.Close(index, true);
            closed = true;
        }
        std::this_thread::yield();
    }
    if (provider->GetAvailableSize() > provider->GetFileSize())
        __builtin_trap();
    static const std::uint8_t kFlattened[4] = {'F', 'I', 'L', 'P'};
    if (world.server.ConnectionCount() > index && world.server.RawReceived(index).size() >= 16 &&
        stream.size() >= 4 && std::equal(kFlattened, kFlattened + 4, stream.begin()))
        FuzzReached(); // asked, and the stream begins as a flattened file
    provider.reset();
    if (world.server.ConnectionCount() > index)
        world.server.Close(index, false);
    return 0;
}

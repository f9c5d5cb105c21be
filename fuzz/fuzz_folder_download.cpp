// The stream of a folder download as the server sends it: item headers,
// names, sizes and flattened files, into a folder of a private temporary
// folder. Bytes 0-1 are the item count the reply announced (big-endian); the
// rest is the transfer connection's bytes, which then closes. Nothing may be
// created outside the download folder, not through the link inside it
// either.
#include "client/app/CMyApplication.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "tests/support/ClientFakes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct World {
    // Two levels above the download folder, so that a path climbing out
    // lands where the check looks.
    std::string root = FuzzTempFolder("mirolan-fuzz-fldr");
    std::string target = root + "/a/b/download";
    std::string outside = root + "/outside";
    CMyApplication* app;
    FakeAlerts alerts;
    World()
    {
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        UError::SetAlertProc([](const char*, const Uint8*, Uint32) {});
        fs::create_directories(outside);
        Prepare();
    }
    void Prepare()
    {
        fs::create_directories(target);
        fs::create_directory_symlink(outside, target + "/link");
    }
    // Everything the input made is inside the download folder.
    void CheckAndClear()
    {
        for (auto e = fs::recursive_directory_iterator(root); e != fs::recursive_directory_iterator(); ++e) {
            std::string path = e->path().string();
            if (path == target) {
                e.disable_recursion_pending();
                continue;
            }
            if (path != root + "/a" && path != root + "/a/b" && path != outside)
                __builtin_trap();
        }
        fs::remove_all(target);
        Prepare();
        alerts.shown.clear();
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 2 || size > 1 << 20)
        return 0;
    static constexpr CPstr kName = "download"_pstr;
    StFileRef target(UFileSys::NewRefFromPath(world.target.data(), Uint32(world.target.size())));
    CMyDownloadFldrTask* task = nullptr;
    try {
        task = new CMyDownloadFldrTask(nullptr, 0, kName, target.Get(), true, false);
        task->itemCount = Uint32(data[0] << 8 | data[1]);
        task->transfer = UTransport::New(1, true, 0); // never connected: closed once the bytes are taken
        task->stage = CMyDownloadFldrTask::kStageItemLength;
        task->TakeReceived(data + 2, Uint32(size - 2));
    } catch (const SError&) {
    }
    if (task && (task->itemsDone > 0 || task->stage > CMyDownloadFldrTask::kStageItemHeader))
        FuzzReached(); // past the first item header
    delete task;
    world.CheckAndClear();
    return 0;
}

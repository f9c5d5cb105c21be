// The progress and idle procedures. A provider thread reports progress; the
// newest values per name wait in a locked table until the user-interface
// thread's loop runs the procedure with them, so the procedure never runs on
// a provider thread and never makes one wait for the interface.
#include "streaming/datahandler/UQuickTime.h"

#include "platform/event_loop.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::atomic<UQuickTime::TProgressProc> gProgressProc{nullptr};
std::atomic<UQuickTime::TIdleProc> gIdleProc{nullptr};

struct SProgress {
    std::uint32_t total = 0;
    std::uint32_t received = 0;
};

std::mutex gProgressMutex;
std::map<std::string, SProgress> gPending;
bool gPosted = false;

void DeliverProgress()
{
    std::map<std::string, SProgress> pending;
    {
        std::lock_guard<std::mutex> lock(gProgressMutex);
        pending.swap(gPending);
        gPosted = false;
    }
    UQuickTime::TProgressProc proc = gProgressProc.load();
    if (!proc)
        return;
    for (const auto& [name, p] : pending) {
        std::uint8_t counted[256];
        counted[0] = std::uint8_t(name.size());
        name.copy(reinterpret_cast<char*>(counted + 1), name.size());
        proc(counted, p.total, p.received);
    }
}

} // namespace

void UQuickTime::SetProgressProc(TProgressProc proc)
{
    std::lock_guard<std::mutex> lock(gProgressMutex);
    gProgressProc.store(proc);
    // a delivery posted to a loop that has gone never comes
    gPending.clear();
    gPosted = false;
}

void UQuickTime::CallProgressProc(const std::uint8_t* name, std::uint32_t total, std::uint32_t received)
{
    if (!gProgressProc.load() || !name)
        return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(gProgressMutex);
        gPending[std::string(reinterpret_cast<const char*>(name + 1), name[0])] = SProgress{total, received};
        post = !std::exchange(gPosted, true);
    }
    if (post)
        platform::MainLoop().Post(DeliverProgress);
}

void UQuickTime::SetIdleProc(TIdleProc proc)
{
    gIdleProc.store(proc);
}

void UQuickTime::CallIdleProc()
{
    if (TIdleProc proc = gIdleProc.load())
        proc();
}

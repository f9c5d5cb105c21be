#include "framework/base/UApplication.h"

#include "framework/base/CUIServices.h"
#include "framework/base/UError.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UMemory.h"
#include "framework/base/UOpenRequest.h"

#include "platform/event_loop.h"
#include "platform/memory.h"
#include "platform/system.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

SMessageQueue* gQueue = nullptr;
bool gQuitting = false;
bool gWaiting = false;

// Messages that wait for the next pump of the window system's events.
struct SLaterMessage {
    Uint32 id;
    std::vector<Uint8> data;
    bool hasData;
    Int16 priority;
    TMessageProc proc;
    void* object;
    void* ref;
};
std::vector<SLaterMessage> gLater;
bool gReleaseScheduled = false;

// The stored command line: a zero-terminated copy, its length, read position.
Uint8* gCommandText = nullptr;
Uint32 gCommandLength = 0;
Uint32 gCommandPosition = 0;

// Procedures without arguments: a count and a handle holding the pointers.
struct SProcList {
    Uint16 count = 0;
    SHandle procs = nullptr;
};
SProcList gQuitProcs;
SProcList gExitProcs;
bool gExitRegistered = false;

void AddProc(SProcList& list, TQuitProc proc)
{
    FailNil(proc);
    if (!list.procs)
        list.procs = UMemory::NewHandle(0);
    UMemory::AppendToHandle(list.procs, &proc, sizeof(proc));
    ++list.count;
}

// Runs each procedure in the order added, each inside its own guard, then
// frees the list so that later runs find it empty.
void RunProcs(SProcList& list)
{
    // A procedure may add to the list it belongs to; take the list first.
    SHandle procs = list.procs;
    Uint16 count = list.count;
    list.procs = nullptr;
    list.count = 0;
    for (Uint16 i = 0; i < count; ++i) {
        TQuitProc proc = nullptr;
        UMemory::ReadFromHandle(procs, Uint32(i) * sizeof(proc), &proc, sizeof(proc));
        try {
            if (proc)
                proc();
        } catch (...) {
        }
    }
    UMemory::DisposeHandle(procs);
}

void RunExitProcsAtExit()
{
    UApplication::RunExitProcs();
}

void PostError(const SError& err)
{
    try {
        if (gQueue)
            UMessageQueue::Post(gQueue, kMsgError, &err, sizeof(SError), kErrorMessagePriority, nullptr, nullptr, nullptr);
    } catch (...) {
    }
}

// Moves the messages that waited for the events into the queue, in order.
void ReleaseLater()
{
    gReleaseScheduled = false;
    if (gLater.empty() || !gQueue)
        return;
    std::vector<SLaterMessage> later;
    later.swap(gLater);
    for (const SLaterMessage& m : later)
        UMessageQueue::Post(gQueue, m.id, m.hasData ? m.data.data() : nullptr, Uint32(m.data.size()), m.priority,
                            m.proc, m.object, m.ref);
}

// An SError from a descriptor, timer or posted callback reaches the error
// display like a handler's; anything else goes to the debug log.
std::size_t Pump(platform::PumpMode mode)
{
    // Messages held for the events must not wait for the next event.
    if (!gLater.empty())
        mode = platform::PumpMode::DontWait;
    std::size_t handled = 1;
    try {
        handled = platform::MainLoop().Pump(mode);
    } catch (const SError& err) {
        PostError(err);
    } catch (...) {
        UApplication::DebugLog("Unknown exception caught");
    }
    if (!gLater.empty()) {
        ReleaseLater();
        handled++;
    }
    return handled;
}

std::size_t PumpSystemEvents()
{
    return Pump(platform::PumpMode::DontWait);
}

// Whether any message ran.
bool DispatchAll()
{
    if (!gQueue)
        return false;
    bool any = false;
    while (UMessageQueue::DispatchNext(gQueue, nullptr))
        any = true;
    return any;
}

void WaitForSystemEvent()
{
    gWaiting = true;
    Pump(platform::PumpMode::WaitForEvents);
    gWaiting = false;
}

bool EqualNoCase(const Uint8* a, const char* b, Uint32 n)
{
    for (Uint32 i = 0; i < n; ++i) {
        Uint8 x = a[i], y = Uint8(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = Uint8(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = Uint8(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

void UApplication::StartUp(int argc, const char* const* argv)
{
    // The host hands us an argument vector; the framework reads one line.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!argv || !argv[i])
            continue;
        if (!line.empty())
            line += ' ';
        line += argv[i];
    }
    SetCommandLine(line.data(), Uint32(line.size()));
}

int UApplication::Main(int argc, const char* const* argv, void (*clientMain)())
{
    StartUp(argc, argv);
    try {
        if (clientMain)
            clientMain();
    } catch (...) {
    }
    return 0;
}

void UApplication::SetCommandLine(const void* text, Uint32 length)
{
    ClearCommandLine();
    if (!text || length == 0)
        return;
    // The desktop starting us only to serve the automation object.
    if (length >= 10 && EqualNoCase(static_cast<const Uint8*>(text), "-Embedding", 10))
        return;
    auto* copy = static_cast<Uint8*>(platform::memory::Allocate(std::size_t(length) + 1));
    if (!copy)
        return;
    UMemory::Copy(copy, text, length);
    copy[length] = 0;
    gCommandText = copy;
    gCommandLength = length;
    gCommandPosition = 0;
}

bool UApplication::GetCommandLine(const Uint8*& outText, Uint32& outLength, Uint32& outPosition)
{
    outText = gCommandText;
    outLength = gCommandLength;
    outPosition = gCommandPosition;
    return gCommandText != nullptr;
}

void UApplication::SetCommandLinePosition(Uint32 position)
{
    if (!gCommandText)
        return;
    if (position >= gCommandLength)
        ClearCommandLine();
    else
        gCommandPosition = position;
}

void UApplication::ClearCommandLine()
{
    platform::memory::Free(gCommandText);
    gCommandText = nullptr;
    gCommandLength = 0;
    gCommandPosition = 0;
}

namespace {
void PostURL(const void* url, Uint32 length, void*)
{
    UApplication::PostMessage(kMsgOpenURL, url, length, 0);
}
} // namespace

SFileRef* UApplication::NextOpenRequest()
{
    if (!gCommandText)
        return nullptr;
    Uint32 position = gCommandPosition;
    SFileRef* ref = nullptr;
    try {
        ref = UOpenRequest::Next(gCommandText, gCommandLength, position, PostURL, nullptr);
    } catch (...) {
        SetCommandLinePosition(position);
        throw;
    }
    SetCommandLinePosition(position);
    return ref;
}

void UApplication::Init()
{
    if (gQueue)
        return;
    gQueue = UMessageQueue::New();
    if (gCommandText)
        UMessageQueue::Post(gQueue, kMsgOpenRequest, nullptr, 0, 0, nullptr, nullptr, nullptr);
}

SMessageQueue* UApplication::GetQueue()
{
    return gQueue;
}

void UApplication::PostMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority, TMessageProc proc,
                               void* object, void* ref)
{
    UMessageQueue::Post(gQueue, id, data, dataSize, priority, proc, object, ref);
    if (gWaiting)
        WakeLoop();
}

void UApplication::PostMessageAfterEvents(Uint32 id, const void* data, Uint32 dataSize, Int16 priority,
                                         TMessageProc proc, void* object, void* ref)
{
    FailNil(gQueue);
    // A notice like the handler's last one still waiting says nothing new.
    for (auto it = gLater.rbegin(); it != gLater.rend(); ++it) {
        if (it->proc != proc || it->object != object || it->ref != ref)
            continue;
        if (it->id == id && !it->hasData && !data && it->priority == priority)
            return;
        break;
    }
    SLaterMessage m{id, {}, data != nullptr, priority, proc, object, ref};
    m.data.resize(dataSize);
    if (data && dataSize)
        UMemory::Copy(m.data.data(), data, dataSize);
    gLater.push_back(std::move(m));
    // Released by the next pump, whoever pumps: ours below, or a caller's own.
    if (!gReleaseScheduled) {
        gReleaseScheduled = true;
        platform::MainLoop().Post([] { ReleaseLater(); });
    }
}

void UApplication::ReplaceMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority, TMessageProc proc,
                                  void* object, void* ref)
{
    UMessageQueue::Replace(gQueue, id, data, dataSize, priority, proc, object, ref);
}

void UApplication::FlushMessages(TMessageProc proc, void* object, void* ref)
{
    UMessageQueue::Flush(gQueue, proc, object, ref);
    std::erase_if(gLater, [&](const SLaterMessage& m) {
        return m.proc == proc && m.object == object && (!ref || m.ref == ref);
    });
}

void UApplication::SendMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority, TMessageProc proc,
                               void* object, void* ref)
{
    if (!proc && gQueue)
        UMessageQueue::GetDefaultHandler(gQueue, proc, object);
    if (!proc)
        return;
    try {
        proc(object, ref, id, data, dataSize);
    } catch (const SError& err) {
        if (id != kMsgError)
            PostError(err);
    } catch (...) {
    }
}

void UApplication::SetMessageHandler(TMessageProc proc, void* object)
{
    UMessageQueue::SetDefaultHandler(gQueue, proc, object);
}

void UApplication::GetMessageHandler(TMessageProc& outProc, void*& outObject)
{
    UMessageQueue::GetDefaultHandler(gQueue, outProc, outObject);
}

void UApplication::Run()
{
    while (!gQuitting) {
        PumpSystemEvents();
        DispatchAll();
        if (gQuitting)
            break;
        PumpSystemEvents();
        DispatchAll();
        // Only the quit flag ends the loop; a handler may have set it just now.
        if (gQuitting)
            break;
        WaitForSystemEvent();
    }
}

void UApplication::Quit()
{
    RunProcs(gQuitProcs);
    gQuitting = true;
    WakeLoop();
}

bool UApplication::IsQuitting()
{
    return gQuitting;
}

void UApplication::ResetQuitFlag()
{
    gQuitting = false;
}

void UApplication::ProcessMessages()
{
    PumpSystemEvents();
    DispatchAll();
}

void UApplication::ProcessAndWait()
{
    const std::size_t handled = PumpSystemEvents();
    // What just ran may have made the caller's condition true: wait only
    // when nothing happened, or a waiter would sleep past its own answer.
    if (!DispatchAll() && handled == 0)
        WaitForSystemEvent();
}

void UApplication::WaitForEvent()
{
    WaitForSystemEvent();
}

void UApplication::ProcessMessagesOf(const Uint32* ids)
{
    PumpSystemEvents();
    if (!gQueue)
        return;
    // A filter that starts with 0 means every message, as in DispatchNext.
    while (UMessageQueue::DispatchNext(gQueue, ids)) {
    }
}

void UApplication::AddQuitProc(TQuitProc proc)
{
    AddProc(gQuitProcs, proc);
}

void UApplication::AddExitProc(TQuitProc proc)
{
    AddProc(gExitProcs, proc);
    if (!gExitRegistered) {
        // Registered after the memory pool exists, so it runs before the
        // pool is torn down.
        gExitRegistered = std::atexit(RunExitProcsAtExit) == 0;
    }
}

void UApplication::RunExitProcs()
{
    RunProcs(gExitProcs);
}

void UApplication::WakeLoop()
{
    platform::MainLoop().Wake();
}

void UApplication::FlashIfInBackground()
{
    CUIServices::Get().FlashMain();
}

void UApplication::SetFlag(Uint8)
{
}

void UApplication::ShowStartupMessage(const char* caption, const void* macRoman, Uint32 length)
{
    try {
        platform::system::ShowStartupMessage(caption ? caption : "", UMacRoman::ToUTF8(macRoman, length));
    } catch (...) {
    }
}

void UApplication::DebugLogText(const void* text, Uint32 length)
{
    try {
        std::string path = platform::system::ExecutablePath();
        if (path.empty() || path.size() > 2032)
            return;
        std::size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return;
        path.resize(slash + 1);
        path += "debuglog.txt";
        if (length > 2047)
            length = 2047;
        std::string line(static_cast<const char*>(text), length);
        line += '\r';
        platform::system::AppendToFile(path, line.data(), line.size());
    } catch (...) {
        // the log never fails; the line is dropped
    }
}

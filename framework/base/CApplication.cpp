/*
 * Starts the framework's services, registers the one application object as receiver of their
 * messages, and turns each message into a virtual call. Messages enter through AppMessageProc,
 * which passes them to HandleMessage, and that picks the handler by id. Most handlers here do
 * little or nothing and are there to be overridden. Both quit paths, the key command and the quit
 * request, go through Quit, which ends Run by way of ExitRun.
 */
#include "framework/base/CApplication.h"

#include "framework/base/CUIServices.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UOperatingSystem.h"
#include "framework/base/UTimer.h"

#include <cstring>

namespace {
CApplication* gApplication = nullptr;
} // namespace

CApplication* CApplication::Get()
{
    return gApplication;
}

CApplication::CApplication()
{
    UOperatingSystem::Init();
    UApplication::Init();
    UTimer::Init();
    CUIServices& ui = CUIServices::Get();
    ui.InitFrame();
    ui.InitGraphics();
    ui.InitRegions();
    if (ui.IsDragAndDropAvailable())
        ui.InitDragAndDrop();
    ui.InitToolTips();
    // Set only after the services are up: if one of them throws, Get still returns null rather
    // than a half-built object.
    gApplication = this;
    UApplication::SetMessageHandler(&CApplication::AppMessageProc, this);
    // Control-Q quits; the client installs its own table later.
    static const SKeyCommand kQuitKey = {kCmdFrameworkQuit, 0x71, 0x10};
    ui.SetKeyCommands(&kQuitKey, 1, &CApplication::AppMessageProc, this);
}

CApplication::~CApplication()
{
    // Only the registered object tears down. If a second application was constructed later,
    // destroying the first leaves handler and windows alone.
    if (gApplication != this)
        return;
    // Cleared before the windows are deleted, so code running in their destructors gets null from
    // Get instead of an object being destroyed. Exceptions are swallowed because a destructor must
    // not let them out.
    gApplication = nullptr;
    try {
        UApplication::SetMessageHandler(nullptr, nullptr);
        CUIServices::Get().DeleteAllWindows();
    } catch (...) {
    }
}

void CApplication::Run()
{
    UApplication::Run();
}

void CApplication::Quit()
{
    ExitRun();
}

void CApplication::ExitRun()
{
    UApplication::Quit();
}

void CApplication::HandleKeyCommand(Uint32 command, const void*)
{
    if (command == kCmdFrameworkQuit)
        Quit();
}

void CApplication::HandleError(const SError* error)
{
    if (!error || error->IsSilent())
        return;
    UError::Alert(*error);
}

void CApplication::HandleTimer(STimer*)
{
}

void CApplication::OpenDocuments()
{
    // One message may stand for several waiting files, so the queue is drained. The reference is
    // held for one turn only; an OpenDocument override must not keep the pointer.
    while (SFileRef* ref = UApplication::NextOpenRequest()) {
        StFileRef owner(ref);
        OpenDocument(ref);
    }
}

void CApplication::OpenDocument(SFileRef*)
{
}

void CApplication::ShowPreferences()
{
}

void CApplication::HandleViewHit(CWindow*, const SHitRecord*)
{
}

void CApplication::HandleMessage(void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    switch (id) {
    case kMsgError:
        if (data && dataSize >= sizeof(SError)) {
            SError error;
            // Copied out rather than cast, since the message bytes need not be aligned for the
            // type.
            std::memcpy(&error, data, sizeof(error));
            HandleError(&error);
        }
        break;
    case kMsgTimer:
        HandleTimer(static_cast<STimer*>(ref));
        break;
    case kMsgQuitRequest:
        Quit();
        break;
    case kMsgCommandKey:
        // {u32 command, u32 time, u16 character, u16 key, u16 modifiers}
        if (data && dataSize >= 4) {
            Uint32 command;
            std::memcpy(&command, data, sizeof(command));
            HandleKeyCommand(command, static_cast<const Uint8*>(data) + 4);
        }
        break;
    case kMsgOpenRequest:
        OpenDocuments();
        break;
    case kMsgShowPreferences:
        ShowPreferences();
        break;
    default:
        break;
    }
}

void CApplication::AppMessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize)
{
    // The cast relies on the constructor having registered this as a CApplication pointer;
    // registering a pointer of another type would break it.
    if (object)
        static_cast<CApplication*>(object)->HandleMessage(ref, id, data, dataSize);
}

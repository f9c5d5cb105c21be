// The base of the one application object. Constructing it brings up the
// framework in a fixed order; it then receives the framework's own messages
// (as the queue's default handler) and turns them into virtual calls.
#pragma once

#include "framework/base/UError.h"
#include "framework/base/UTypes.h"

struct SFileRef;
struct SHitRecord;
struct STimer;
class CWindow;

// The command of the built-in key binding (Control-Q).
constexpr Uint32 kCmdFrameworkQuit = 10000;

class CApplication {
public:
    CApplication();
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    virtual void Run();
    virtual void Quit();
    virtual void ExitRun();
    virtual void HandleKeyCommand(Uint32 command, const void* rest);
    virtual void HandleError(const SError* error);
    virtual void HandleTimer(STimer* timer);
    virtual void OpenDocuments();
    virtual void OpenDocument(SFileRef* ref);
    virtual void ShowPreferences();
    virtual void HandleViewHit(CWindow* window, const SHitRecord* hit);
    virtual void HandleMessage(void* ref, Uint32 id, const void* data, Uint32 dataSize);

    // The queue's default handler; object is the application.
    static void AppMessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

    // The one application object, or null.
    static CApplication* Get();
};

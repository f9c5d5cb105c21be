// The one global message queue, the main loop and its nested passes, the quit
// and exit procedures, the stored command line and the debug log. Everything
// here runs on the user-interface thread.
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"

// Message ids the framework base sends or routes itself.
enum {
    kMsgError = 1,            // data: the SError record; priority 10; default handler
    kMsgTimer = 2,            // ref: the timer; priority -20
    kMsgQuitRequest = 3,      // the frame window was asked to close
    kMsgCommandKey = 8,       // a key matched the key-command table
    kMsgViewHit = 31,         // data: a hit record; object: the window
    kMsgOpenRequest = 33,     // open what the stored command line names
    kMsgSoundDone = 35,       // a sound finished playing
    kMsgShowPreferences = 37,
    kMsgOpenURL = 998,        // data: URL text without a terminating zero
};

enum {
    kErrorMessagePriority = 10,
    kTimerMessagePriority = -20,
};

struct SFileRef;

typedef void (*TQuitProc)();

namespace UApplication {

// Start-up: keeps the command line (argv[1..] joined by blanks) unless it
// begins with "-Embedding" (any case), when the desktop starts us only to
// serve the automation object. Call once, before Init.
void StartUp(int argc, const char* const* argv);

// The program's start: StartUp, then clientMain inside a guard that
// swallows every exception; returns 0 (the process's exit code).
int Main(int argc, const char* const* argv, void (*clientMain)());

// Creates the global queue once; posts message 33 when a command line is stored.
void Init();

void PostMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority = 0,
                 TMessageProc proc = nullptr, void* object = nullptr, void* ref = nullptr);
// Posts once the loop has next handled the window system's events (the
// next pass that pumps them): a source that posts its own next message while
// it still has more lets the interface run between its messages, as a
// socket's reports do. Such messages keep their order among themselves; a
// notice without data that repeats the handler's last waiting one is dropped.
void PostMessageAfterEvents(Uint32 id, const void* data, Uint32 dataSize, Int16 priority = 0,
                            TMessageProc proc = nullptr, void* object = nullptr, void* ref = nullptr);
// Replaces or posts; does not wake the loop.
void ReplaceMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority = 0,
                    TMessageProc proc = nullptr, void* object = nullptr, void* ref = nullptr);
// Removes the handler's messages, those waiting for the events too.
void FlushMessages(TMessageProc proc, void* object, void* ref);
// Calls the handler at once (null proc: the default handler); never throws.
// An SError is posted as message 1 unless id is 1.
void SendMessage(Uint32 id, const void* data, Uint32 dataSize, Int16 priority = 0,
                 TMessageProc proc = nullptr, void* object = nullptr, void* ref = nullptr);
void SetMessageHandler(TMessageProc proc, void* object);
void GetMessageHandler(TMessageProc& outProc, void*& outObject);
// The global queue (null before Init).
SMessageQueue* GetQueue();

// The main loop: runs until the quit flag is set.
void Run();
// Runs the quit procedures (once), then sets the quit flag.
void Quit();
bool IsQuitting();
// Clears the quit flag, so that a loop may run again (tests, restarts).
void ResetQuitFlag();

// Loop passes for code that waits inside a handler. Each first handles the
// pending system events (without waiting).
void ProcessMessages();  // then every framework message
void ProcessAndWait();   // then every framework message, then one wait if nothing ran
void ProcessMessagesOf(const Uint32* ids); // then only these ids (0-terminated)
// One wait for a system event, handling what it brings; framework messages
// are left for the next pass. A loop that checks its condition after each
// ProcessMessages and then calls this never sleeps with the condition met.
void WaitForEvent();

// Procedures without arguments, run in the order added: quit procedures by
// Quit, exit procedures once when the process ends (or RunExitProcs).
void AddQuitProc(TQuitProc proc);
void AddExitProc(TQuitProc proc);
void RunExitProcs();

// Wakes a loop that waits (the loop's own wake-up); safe from any thread.
void WakeLoop();

void FlashIfInBackground();
void SetFlag(Uint8 value);

// The stored command line: text, length and read position. SetCommandLine
// frees any text stored before (the automation object hands over URLs this
// way); null or empty clears it.
void SetCommandLine(const void* text, Uint32 length);
bool GetCommandLine(const Uint8*& outText, Uint32& outLength, Uint32& ioPosition);
void SetCommandLinePosition(Uint32 position);
void ClearCommandLine();
// The next file the stored command line names (the caller disposes it), or
// null when nothing is left; URLs met on the way are posted as message 998.
SFileRef* NextOpenRequest();

// A message for the user while no window exists (the start-up checks):
// Mac Roman text, shown on stderr through the Mac Roman mapping.
void ShowStartupMessage(const char* caption, const void* macRoman, Uint32 length);

// Appends one line (framework format, CR-terminated) to "debuglog.txt" in the
// program's folder. Never fails.
template <typename... A>
void DebugLog(const char* format, const A&... args);
void DebugLogText(const void* text, Uint32 length);

} // namespace UApplication

#include "framework/base/UText.h"

template <typename... A>
void UApplication::DebugLog(const char* format, const A&... args)
{
    char buffer[2048];
    Uint32 n = UText::Format(buffer, sizeof(buffer) - 1, format, args...);
    DebugLogText(buffer, n);
}

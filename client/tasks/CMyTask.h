// The base of every request the client runs. A task registers itself with
// the application in its constructor (a row in the Tasks window, the end of
// the task array) and unregisters in its destructor; the idle step calls
// Process until the task finishes; the reap timer deletes it later. A task
// never deletes itself.
#pragma once

#include "framework/base/UTypes.h"

class CMyTask {
public:
    enum : Uint8 {
        kFinished = 0x01,
        kKeepOnReset = 0x02, // survives a reset of the session
    };

    // rowText: the Tasks window's row (a length-prefixed string); null: no row.
    explicit CMyTask(CPstr rowText);
    explicit CMyTask(const char* rowText);
    virtual ~CMyTask();
    CMyTask(const CMyTask&) = delete;
    CMyTask& operator=(const CMyTask&) = delete;

    // One step of the work; never waits.
    virtual void Process() {}
    // Whether the task is a transfer that holds the transfer queue.
    virtual bool IsActiveTransfer() { return false; }
    // Whether the Kill command may delete it at once.
    virtual bool CanDeleteNow() { return true; }
    virtual void Stop() {}
    // The status text (at most max bytes, no length byte, no terminator).
    virtual Uint32 GetDescription(char* buffer, Uint32 max) { return 0; }

    // Sets finished and tells the application (row complete, reap timer).
    void Finish();
    bool IsFinished() const { return (flags & kFinished) != 0; }

    Uint16 stage = 1; // 0: a transfer queued in the client
    Uint8 flags = 0;

protected:
    // Fixed status texts: copied and cut at max.
    static Uint32 CopyDescription(const char* text, char* buffer, Uint32 max);
    void SetProgress(Uint32 done, Uint32 total, const char* text = nullptr);
};

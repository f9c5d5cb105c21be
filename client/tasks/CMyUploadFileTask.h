// Sends one local file into a folder of the server: transaction 203 for a
// reference number (and, when resuming, the server's resume record), then
// over a transfer connection the 16-byte header and the file's flattened
// stream from the point where the server's copy ends.
//
//   new CMyUploadFileTask(pathList, pathSize, fileRef, resume, queued);
//
// The task finishes when the server closes the connection after every byte
// has left the client; a close before that is alert 128 and the silent 8/102.
#pragma once

#include "client/tasks/CMyUploadTask.h"

struct STimer;

class CMyUploadFileTask : public CMyUploadTask {
public:
    static constexpr Uint32 kFirstWindow = 51200;
    static constexpr Uint32 kMaxResumeRecord = 1024;

    // path: the destination folder as a path list (may be null). The file is
    // cloned; without resume it is opened at once (its errors, and a file too
    // large for the 32-bit stream, 1/11, reach the caller).
    CMyUploadFileTask(const void* path, Uint32 pathSize, const SFileRef* ref, bool resume, bool queued);
    ~CMyUploadFileTask() override;

    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    bool finishingShown = false;

    // While the last bytes wait in the send queue nothing else wakes the
    // task; this timer looks again, so that "(finishing)" shows when they left.
    static constexpr Uint32 kDrainCheckMs = 100;
    static void DrainTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

private:
    void TakeServerReply();
    void SendStep();

    STimer* mDrainTimer = nullptr;
};

// Sends a local folder with everything below it into a folder of the server:
// transaction 213 with the total size and item count from a folder walker,
// then over one transfer connection the item exchange: the client announces
// each item (a folder before its contents), the server answers for each
// file 1 send, 2 resume (with its resume record) or 3 skip, and asks for the
// next item with 3.
//
//   new CMyUploadFldrTask(pathList, pathSize, folderRef, resume, queued);
//
// A word the exchange does not expect fails the task with 1/8; a server that
// owes a word and sends nothing for the stall limit fails it with 8/111.
#pragma once

#include "client/tasks/CMyUploadTask.h"

class CMyFolderWalker;
struct STimer;

class CMyUploadFldrTask : public CMyUploadTask {
public:
    enum : Uint16 {
        kStageWaitNext = 4,       // the server's 3 before the next item
        kStageWaitAction = 5,     // the server's answer about a file
        kStageSendingFile = 6,
        kStageResumeLength = 10,
        kStageResumeRecord = 11,
    };
    static constexpr Uint32 kFirstWindow = 102400;
    static constexpr Uint32 kWindowStep = 102400;
    static constexpr Uint32 kPathBuffer = 1024;
    static constexpr Uint32 kStallLimit = 120000; // how long the server may owe a word

    CMyUploadFldrTask(const void* path, Uint32 pathSize, const SFileRef* folder, bool resume, bool queued);
    ~CMyUploadFldrTask() override;

    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    static void StallTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

    CMyFolderWalker* walker = nullptr;
    Uint32 itemStreamSize = 0;
    Uint32 itemSent = 0;
    Uint32 itemCount = 0;
    Uint32 itemsDone = 0;
    Uint16 resumeLength = 0;

private:
    // One stage; true to go on with the next at once.
    bool Step();
    bool WaitNext();
    bool WaitAction();
    bool ReadResumeLength();
    bool ReadResumeRecord();
    bool SendFileStep();
    // Announces the next item (stage 4 or 5), or finishes when none is left.
    void AnnounceNext();
    void StartStream();
    void Complete();
    // The server owes a word: start or check the stall guard.
    bool ReadWord(Uint16& outWord);
    [[noreturn]] void FailUnexpected();
    void ArmStall();
    void StopStall();

    STimer* mStallTimer = nullptr;
    bool mStalled = false;
};

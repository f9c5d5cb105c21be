// Downloads one file (transaction 202) into "<local name>.mpf" beside its
// target and renames it when the whole DATA fork has arrived. A partial file
// is resumed by sending its RFLT record; a failed or killed download keeps a
// non-empty partial file and removes an empty one.
#pragma once

#include "client/tasks/CMyDownloadTask.h"
#include "framework/base/UMemory.h"

struct SFileRef;

class CMyDownloadFileTask : public CMyDownloadTask {
public:
    // target is cloned. resume: target is the partial file (its name ends
    // ".mpf"). createNew clear: the creator made the file under the plain
    // name, and it is renamed here. The flag bytes (optional) are set to 1
    // when the task goes, and when it goes unfinished holding its file.
    CMyDownloadFileTask(const void* pathData, Uint32 pathDataSize, CPstr serverName, CPstr localName,
                        const SFileRef* target, bool resume, bool queued, bool createNew, bool openWhenDone,
                        Uint8* goneFlag = nullptr, Uint8* cutFlag = nullptr);
    ~CMyDownloadFileTask() override;

    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    SFileRef* file = nullptr;
    SHandle resumeRecord = nullptr;
    Uint8* goneFlag = nullptr;
    Uint8* cutFlag = nullptr;
    bool openWhenDone = false;

private:
    void Receive();
    void Complete();
};

// Downloads a whole server folder (transaction 210) over one transfer
// connection, item by item: folders are created or reused, complete files
// skipped, partial ones ("<name>.mpf") resumed, new ones received into a
// partial file and renamed when their DATA fork is whole. Item paths from the
// server are checked and never lead outside the target folder.
#pragma once

#include "client/tasks/CMyDownloadTask.h"

struct SFileRef;

class CMyDownloadFldrTask : public CMyDownloadTask {
public:
    enum : Uint16 {
        kStageItemLength = 4,
        kStageItemHeader = 5,
        kStageItemSize = 6,
        kStageItemData = 7,
    };

    // target (the local folder) is cloned and created when missing.
    CMyDownloadFldrTask(const void* pathData, Uint32 pathDataSize, CPstr folderName, const SFileRef* target,
                        bool folderExisted, bool queued, Uint8* goneFlag = nullptr, Uint8* cutFlag = nullptr);
    ~CMyDownloadFldrTask() override;

    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
    // Bytes of the transfer connection handed in from outside the task's
    // own reads (fuzzers): the item steps run over them as over what the
    // task reads itself.
    void TakeReceived(const Uint8* data, Uint32 count)
    {
        KeepInInbox(data, count);
        Receive();
    }

    SFileRef* folder = nullptr;
    Uint32 itemCount = 0; // 32 bits: a count of 65536 must not read as 0
    Uint32 itemsDone = 0;
    SFileRef* item = nullptr;
    Uint8* itemPath = nullptr;
    Uint32 itemPathSize = 0;
    Uint32 itemSize = 0;
    Uint32 itemReceived = 0;
    Uint32 headerLength = 0;
    Uint8* goneFlag = nullptr;
    Uint8* cutFlag = nullptr;

private:
    void Receive();
    // Returns false when the step must wait for more bytes.
    bool Wait(Uint32 n);
    void StartItem();
    void ItemDone();
    void SendAction(Uint16 action);
    void Shrink(Uint32 size);
    void FinishFolder(bool playSound);
};

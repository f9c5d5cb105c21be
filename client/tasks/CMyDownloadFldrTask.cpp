/*
 * Downloads a folder item by item over one transfer connection. The server describes each item in
 * a header, and the client answers with an action: send the file, resume it, or go on to the next.
 * Process handles queue, request and connection, then leaves the rest to Receive, which loops over
 * four stages: header length, header, item size and item data. Bytes that arrive early wait in the
 * inbox. StartItem chooses the answer and ItemDone closes a received file; whichever of them
 * counts the last item finishes the task.
 */
#include "client/tasks/CMyDownloadFldrTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/MyPartialFile.h"
#include "client/tasks/SMyFolderItemHeader.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

namespace {

constexpr char kRowFormat[] = "Downloading folder \xD2%#s\xD3 (%#s) [%lu of %lu]";

// Reads a 16-bit number with the high byte first: the bytes 01 2C give 300.
Uint16 Get16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

// Reads a 32-bit number with the high byte first. The casts come before the shifts, because a
// first byte of 0x80 or more would otherwise be shifted into the sign bit of an int.
Uint32 Get32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

} // namespace

CMyDownloadFldrTask::CMyDownloadFldrTask(const void* pathData, Uint32 pathDataSize, CPstr folderName,
                                         const SFileRef* target, bool folderExisted, bool isQueued, Uint8* gone,
                                         Uint8* cut)
    : CMyDownloadTask(pathData, pathDataSize, folderName, folderName, isQueued)
{
    SetRowText(isQueued ? "Downloading Folder \xD2%#s\xD3 (queued)" : "Downloading Folder \xD2%#s\xD3");
    gApp->SetTaskProgress(this, 0, 1, nullptr);
    bool created = false;
    try {
        AddFileFields();
        FailNil(target);
        folder = UFileSys::Clone(target);
        if (!UFileSys::Exists(folder, nullptr)) {
            UFileSys::CreateFolder(folder);
            created = true;
        }
    } catch (...) {
        if (folder) {
            // Only a folder that was made here, and that the caller did not report as existing
            // before, is deleted again.
            if (created && !folderExisted) {
                try {
                    UFileSys::DeleteFolder(folder);
                } catch (...) {
                }
            }
            UFileSys::Dispose(folder);
            folder = nullptr;
        }
        throw;
    }
    if (isQueued)
        stage = kStageQueued;
    goneFlag = gone;
    cutFlag = cut;
    gApp->PostTasksChanged();
}

CMyDownloadFldrTask::~CMyDownloadFldrTask()
{
    // An item still held at this point was not completed, since ItemDone clears the pointer.
    MyPartialFile::Release(item, IsFinished(), cutFlag);
    UFileSys::Dispose(folder);
    folder = nullptr;
    UMemory::Dispose(itemPath);
    itemPath = nullptr;
    if (goneFlag)
        *goneFlag = 1;
}

Uint32 CMyDownloadFldrTask::GetDescription(char* buffer, Uint32 max)
{
    if (serverName[0] == 0)
        return CopyDescription("Downloading folder...", buffer, max);
    return UText::Format(buffer, max, "Downloading folder: %#s...", serverName);
}

void CMyDownloadFldrTask::FinishFolder(bool playSound)
{
    FinishDownload(playSound);
}

void CMyDownloadFldrTask::Process()
{
    switch (stage) {
    case kStageQueued:
        if (!LeaveClientQueue())
            return;
        [[fallthrough]];
    case kStageSendRequest:
        if (queued)
            SetRowText("Downloading Folder \xD2%#s\xD3");
        SendRequest(kTranDownloadFolder);
        stage = kStageWaitReply;
        return;
    case kStageWaitReply:
        if (!TakeReply())
            return;
        itemCount = UFieldData::GetInteger(fields, kFieldFolderItemCount);
        // An empty folder needs no transfer, and the constructor has already made sure that the
        // local folder exists.
        if (itemCount == 0) {
            Finish();
            return;
        }
        refNum = UFieldData::GetInteger(fields, kFieldRefNum);
        transferSize = UFieldData::GetInteger(fields, kFieldTransferSize);
        EnterServerQueueOrConnect(UFieldData::GetInteger(fields, kFieldWaitingCount));
        return;
    case kStageConnecting: {
        if (!transfer) {
            FinishFolder(true);
            return;
        }
        // The first next-file action goes out together with the transfer header, in the same
        // two-byte form that SendAction uses.
        const Uint8 next[2] = {0, kFolderActionNextFile};
        if (!SendTransferHeader(kTransferKindFolder, next, sizeof next))
            return;
        stage = kStageItemLength;
        Receive();
        return;
    }
    case kStageItemLength:
    case kStageItemHeader:
    case kStageItemSize:
    case kStageItemData:
        Receive();
        return;
    default:
        return;
    }
}

// Returns true once the inbox holds n bytes. On false the caller returns with its stage unchanged,
// so the next Receive repeats the same wait.
bool CMyDownloadFldrTask::Wait(Uint32 n)
{
    while (!InboxHas(n)) {
        if (!CheckConnection())
            return false; // still connected: message 100 comes with the bytes
    }
    return true;
}

// Sends the action as two bytes, high byte first: 3 goes out as 00 03.
void CMyDownloadFldrTask::SendAction(Uint16 action)
{
    const Uint8 word[2] = {Uint8(action >> 8), Uint8(action)};
    UTransport::Send(transfer, word, 2);
}

// Takes bytes that will not be sent off the expected total, stopping at 0: with 500 expected, a
// file of 700 gives 0 and not a huge wrapped number.
void CMyDownloadFldrTask::Shrink(Uint32 size)
{
    transferSize = size < transferSize ? transferSize - size : 0;
}

void CMyDownloadFldrTask::Receive()
{
    Uint32 taken = 0;
    // The test is repeated each round because StartItem and ItemDone can finish the task.
    while (!IsFinished()) {
        // Limits how many bytes one call handles. Stage and item counts are members, so a later
        // call goes on exactly where this one stopped.
        if (taken >= kStepLimit) {
            EndLongStep();
            return;
        }
        switch (stage) {
        case kStageItemLength:
            if (!Wait(2))
                return;
            headerLength = Get16(InboxData());
            DropInbox(2);
            // The length includes the two type bytes ahead of the path, so a length of 12 means a
            // path of 10 bytes. Anything below 2 is refused first, before the subtraction is
            // relied on.
            if (headerLength < 2 || headerLength - 2 > SMyFolderItemHeader::kMaxPathSize)
                Fail(kErrorClassGeneral, kErrorOutOfRange);
            stage = kStageItemHeader;
            break;
        case kStageItemHeader:
            if (!Wait(headerLength))
                return;
            StartItem();
            break;
        case kStageItemSize:
            if (!Wait(4))
                return;
            itemSize = Get32(InboxData());
            DropInbox(4);
            itemReceived = 0;
            // the running count is 32 bits: an item that would overflow it is refused
            if (Uint64(received) + itemSize > 0xFFFFFFFFull)
                Fail(kErrorClassGeneral, kErrorOutOfRange);
            stage = kStageItemData;
            break;
        case kStageItemData: {
            // only this item's bytes: what follows is the next header
            auto consume = [&](const Uint8* data, Uint32 count) {
                // With an item of 1000 bytes, 900 received and 150 on hand, 100 are written and
                // the other 50 are left for the next header.
                Uint32 take = itemSize - itemReceived;
                if (take > count)
                    take = count;
                if (take)
                    UFileSys::ProcessUnflatten(item, data, take);
                itemReceived += take;
                taken += take;
                CountReceived(take);
                return take;
            };
            // Inbox bytes arrived before those still in the transport, so they must be used up
            // first to keep the stream in order.
            if (InboxSize() != 0) {
                DropInbox(consume(InboxData(), InboxSize()));
            } else {
                ReceiveOne([&](const Uint8* data, Uint32 count) {
                    // Whatever lies past the end of the item goes to the inbox; dropping it would
                    // lose the start of the next header.
                    Uint32 used = consume(data, count);
                    if (used < count)
                        KeepInInbox(data + used, count - used);
                });
            }
            bool wait = false;
            // An item of size 0 is done on its first pass, without any data.
            if (itemReceived >= itemSize)
                ItemDone();
            else if (InboxSize() == 0 && UTransport::GetReceiveSize(transfer) == 0)
                wait = !CheckConnection();
            // Shows the item being worked on, capped at the total: of 5 items, 2 done shows 3 of
            // 5, and 5 done shows 5 of 5.
            UpdateProgress(kRowFormat, itemsDone + 1 < itemCount ? itemsDone + 1 : itemCount, itemCount);
            if (wait)
                return;
            break;
        }
        default:
            return;
        }
    }
}

void CMyDownloadFldrTask::StartItem()
{
    Uint16 type = SMyFolderItemHeader::CheckItem(InboxData(), headerLength);
    Uint32 size = headerLength - 2;
    if (!itemPath || itemPathSize < size) {
        UMemory::Dispose(itemPath);
        itemPath = nullptr;
        itemPath = static_cast<Uint8*>(UMemory::New(size));
    }
    // Copied out before DropInbox, as the header must not be read from the inbox once it is
    // dropped.
    std::memcpy(itemPath, InboxData() + 2, size);
    DropInbox(headerLength);
    headerLength = 0;
    itemPathSize = UPathData::MakeValidNames(itemPath, size);
    // the rewritten names must still be a path inside the folder
    if (!SMyFolderItemHeader::IsValidItemPath(itemPath, itemPathSize))
        Fail(kErrorClassFile, kErrorBadFileName);
    SFileRef* ref = UFileSys::NewFromPathList(folder, itemPath, itemPathSize, nullptr, 0, nullptr);
    // Disposes the reference on every way out, including Fail, unless the new-file branch takes it
    // over with Release.
    StFileRef hold(ref);
    bool counted = false;
    bool isFolder = false;
    bool exists = UFileSys::Exists(ref, &isFolder);
    if (type == kFolderItemFolder) {
        if (!exists)
            UFileSys::CreateFolder(ref);
        else if (!isFolder)
            Fail(kErrorClassFile, kErrorNotAFolder);
        // A folder has no data of its own, so it counts as done at once and the next header is
        // asked for.
        SendAction(kFolderActionNextFile);
        counted = true;
    } else {
        Uint8 name[256];
        UFileSys::GetName(ref, name, nullptr);
        Uint8 partialName[256];
        std::memcpy(partialName, name, Uint32(name[0]) + 1);
        MyPartialFile::AppendSuffix(partialName);
        StFileRef partial(UFileSys::Clone(ref));
        UFileSys::SetRefName(partial.Get(), partialName);
        bool partialIsFolder = false;
        // The length test makes sure that the suffix was really added; with an unchanged name, the
        // complete file would be mistaken for its own partial file.
        if (partialName[0] > name[0] && UFileSys::Exists(partial.Get(), &partialIsFolder) && !partialIsFolder) {
            SHandle record = UFileSys::StartUnflattenResume(partial.Get());
            // The task takes the file over before the checks that can fail, so the destructor
            // releases it if they do.
            item = partial.Release();
            StHandle holdRecord(record);
            Uint32 n = UMemory::GetHandleSize(record);
            Uint8 message[4 + 64];
            if (n > sizeof message - 4)
                Fail(kErrorClassGeneral, kErrorOutOfRange);
            // The message is the action, the record's length and the record, both numbers high
            // byte first: a record of 40 bytes has the length 00 28 and makes a message of 44
            // bytes.
            message[0] = 0;
            message[1] = kFolderActionResumeFile;
            message[2] = Uint8(n >> 8);
            message[3] = Uint8(n);
            {
                StHandleLocker lock(record);
                std::memcpy(message + 4, lock.Data(), n);
            }
            UTransport::Send(transfer, message, 4 + n);
            // The bytes already on disk are not sent again, so they leave the expected total.
            Shrink(UFileSys::GetSize(item));
            stage = kStageItemSize;
        } else if (exists) {
            // a complete file is never overwritten
            if (!isFolder)
                Shrink(UFileSys::GetSize(ref));
            SendAction(kFolderActionNextFile);
            counted = true;
        } else {
            SendAction(kFolderActionSendFile);
            UFileSys::SetRefName(ref, partialName);
            UFileSys::CreateFile(ref, MyPartialFile::kType, MyPartialFile::kCreator);
            UFileSys::StartUnflatten(ref);
            // From here the file belongs to the item in progress, and hold no longer disposes it.
            item = hold.Release();
            stage = kStageItemSize;
        }
    }
    if (counted) {
        itemsDone++;
        // When the last item is a folder or a file already present, the download ends here and not
        // in ItemDone.
        if (itemsDone >= itemCount)
            FinishFolder(true);
        else
            stage = kStageItemLength;
    }
}

void CMyDownloadFldrTask::ItemDone()
{
    // all S bytes came; without the whole DATA fork the file stays partial
    MyPartialFile::Complete(item, nullptr);
    UFileSys::Dispose(item);
    item = nullptr;
    itemsDone++;
    if (itemsDone >= itemCount) {
        FinishFolder(true);
        return;
    }
    stage = kStageItemLength;
    // Sent only while items remain; after the last one the task finishes without a further action.
    SendAction(kFolderActionNextFile);
}

/*
 * Asks for the server's banner and collects it over a separate transfer connection. Process moves
 * through three stages: the reply gives the reference number and size, the connection comes up and
 * gets its header, and Receive gathers bytes until the announced size is reached. The destructor
 * disposes both the connection and the buffer, so a failure at any stage needs no cleanup of its
 * own.
 */
#include "client/tasks/CMyDownloadBannerTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/SMyTransferHeader.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

CMyDownloadBannerTask::CMyDownloadBannerTask(Uint32 bannerKind, CPstr bannerLink)
    : CMyTransactTask("Loading Server Banner...")
{
    SetProgress(0, 1);
    kind = bannerKind;
    if (bannerLink)
        std::memcpy(link, bannerLink, Uint32(bannerLink[0]) + 1);
    SendRequest(kTranDownloadBanner);
}

CMyDownloadBannerTask::~CMyDownloadBannerTask()
{
    UTransport::Dispose(transfer);
    transfer = nullptr;
    UMemory::Dispose(data);
    data = nullptr;
}

void CMyDownloadBannerTask::Process()
{
    switch (stage) {
    case 1:
        if (!TakeReply())
            return;
        refNum = UFieldData::GetInteger(fields, kFieldRefNum);
        size = UFieldData::GetInteger(fields, kFieldTransferSize);
        // A size of 0 ends the task before a connection is opened, and this task leaves the
        // current banner as it was.
        if (size == 0) {
            Finish();
            return;
        }
        if (size > kMaxBannerSize)
            Fail(kErrorClassGeneral, kErrorOutOfRange);
        transfer = gApp->NewTransferConnection();
        stage = 2;
        return;
    case 2: {
        if (UTransport::GetState(transfer) != 3)
            return;
        SMyTransferHeader header;
        header.refNum = refNum;
        header.kind = kTransferKindBanner;
        header.Send(transfer);
        // By now size lies between 1 and kMaxBannerSize, and Receive never copies more than size
        // bytes into this block.
        data = static_cast<Uint8*>(UMemory::New(size));
        stage = 3;
        Receive(); // a fast server's bytes may be here already
        return;
    }
    case 3:
        Receive();
        return;
    default:
        return;
    }
}

void CMyDownloadBannerTask::Receive()
{
    // what has arrived counts before a close is looked at
    bool connected = UTransport::IsConnected(transfer);
    void* buffer = nullptr;
    Uint32 count = 0;
    while (UTransport::ReceiveBuffer(transfer, buffer, count)) {
        if (received < size) {
            // Clips the last chunk: with a size of 1000, 900 received and a chunk of 300, 100
            // bytes are copied and 200 dropped.
            Uint32 n = size - received < count ? size - received : count;
            std::memcpy(data + received, buffer, n);
            received += n; // bytes beyond the size are dropped
        }
        UTransport::DisposeBuffer(buffer);
    }
    if (received >= size) {
        UTransport::Disconnect(transfer);
        UTransport::Dispose(transfer);
        transfer = nullptr;
        Finish();
        gApp->SetBanner(data, size, kind, link, nullptr);
        UApplication::PostMessage(kMsgBannerDone, nullptr, 0, 0);
        SetProgress(received, size);
        return;
    }
    // Closed short of the announced size: the banner is cleared and the task ends without raising
    // an error.
    if (!connected) {
        gApp->ClearBanner();
        Finish();
        return;
    }
    if (received)
        SetProgress(received, size);
}

// Fetches the server's banner picture (transaction 212) over a transfer
// connection of kind 2 and hands it to the application. The announced size
// is capped, so a hostile server cannot make the client reserve gigabytes.
#pragma once

#include "client/tasks/CMyTransactTask.h"
#include "framework/net/UTransport.h"

class CMyDownloadBannerTask : public CMyTransactTask {
public:
    static constexpr Uint32 kMaxBannerSize = 8u << 20;

    CMyDownloadBannerTask(Uint32 kind, CPstr link);
    ~CMyDownloadBannerTask() override;
    void Process() override;

    TTransport transfer = nullptr;
    Uint8* data = nullptr;
    Uint32 kind = 0;
    Uint8 link[256] = {};
    Uint32 size = 0;
    Uint32 received = 0;
    Uint32 refNum = 0;

private:
    void Receive();
};

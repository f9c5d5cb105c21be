// Lists the servers registered with one tracker, over a connection of its
// own (a socket, or the HTTP tunnel with the tunnel option; through the
// SOCKS firewall when one is set). It survives the end of the server
// connection. States (the stage): 1 connect, 2 connecting, then the reply
// as CMyTrackerReader reads it: 3 header, 4 block header, 5 block data.
#pragma once

#include "client/tasks/CMyTrackerReader.h"
#include "client/tasks/CMyTransactTask.h"
#include "framework/net/UTransport.h"

struct STimer;

class CMyGetTrackServListTask : public CMyTransactTask, private CMyTrackerSink {
public:
    static constexpr Uint16 kTrackerPort = 5498;
    static constexpr Uint16 kTunnelTrackerPort = 5497;
    // Once connected, this long without a byte ends the listing.
    static constexpr Uint32 kSilenceLimit = 30000;

    // address: the tracker's address text, with an optional ":port"; login
    // and password are not used by the tracker protocol.
    CMyGetTrackServListTask(CPstr address, CPstr name, Uint16 trackerID, CPstr login, CPstr password);
    ~CMyGetTrackServListTask() override;
    void Process() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;
    Uint16 GetTrackerID() const { return mTrackerID; }

private:
    void Connect();
    // False when the tracker refused (the task is then finished).
    bool SendRequest();
    void ReadWaiting();
    void Refused();
    Uint32 AddServers(const void* entries, Int32 length) override;
    static void SilenceTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);

    Uint8 mName[256];
    TTransport mTransport = nullptr;
    STransportAddress mAddress{};
    Uint16 mTrackerID;
    CMyTrackerReader mReader;
    STimer* mSilenceTimer = nullptr;
    bool mSilent = false;
};

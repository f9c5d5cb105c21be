/*
 * Fetches the server list of one tracker over its own transport and feeds it to the application's
 * server list. Process drives it by stage: connect, send the request once the connection is up,
 * then read until the listing is complete. From the reply on, stage mirrors the state of mReader,
 * which cuts the received bytes into headers and blocks. A silence timer sets a flag that the next
 * read turns into a failure.
 */
#include "client/tasks/CMyGetTrackServListTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "client/tasks/MyPstr.h"
#include "client/windows/servers/CMyServerList.h"
#include "framework/base/UApplication.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"

namespace {

const Uint8 kRequest[6] = {'M', 'R', 'R', 'K', 0, 1};

bool UseTunnel()
{
    return (gApp->options.optMore & kOptMoreTunnel) != 0;
}

void SetStatus(Uint16 trackerID, const char* text)
{
    // The destructor also reports through here, when the application or its server list may
    // already be gone.
    if (!gApp || !gApp->serverList)
        return;
    Uint8 status[64];
    UText::FormatPString(status, sizeof(status), "%s", text);
    gApp->serverList->SetTrackerStatus(trackerID, status);
}

} // namespace

CMyGetTrackServListTask::CMyGetTrackServListTask(CPstr address, CPstr name, Uint16 trackerID, CPstr, CPstr)
    : CMyTransactTask(""), mTrackerID(trackerID)
{
    MyPstr::CopyInto(mName, name);
    mAddress.type = kAddressTypeText;
    mAddress.host.length = address ? address[0] : 0;
    if (address)
        UMemory::Copy(mAddress.host.text, address + 1, address[0]);
    // A ":port" of the text is used as it is; the record's port then stays 0.
    Uint32 textPort = 0;
    try {
        textPort = UTransport::ParsePort(kAddressTypeText, mAddress.host.text, mAddress.host.length);
    } catch (...) {
        // Any nonzero value would do: it keeps the default port below from being filled in.
        textPort = 1; // a malformed port: the connect reports it
    }
    if (textPort == 0)
        mAddress.port = UseTunnel() ? kTunnelTrackerPort : kTrackerPort;
    flags |= kKeepOnReset;
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Listing Tracker \"%#s\"", mName);
    SetProgress(0, 1, text);
}

CMyGetTrackServListTask::~CMyGetTrackServListTask()
{
    try {
        // A finished task keeps the status it reached, such as "Refused"; one removed midway shows
        // "Closed".
        if (!IsFinished())
            SetStatus(mTrackerID, "Closed");
    } catch (...) {
    }
    UTimer::Dispose(mSilenceTimer);
    if (mTransport) {
        try {
            UTransport::Disconnect(mTransport);
        } catch (...) {
        }
        UTransport::Dispose(mTransport);
    }
}

void CMyGetTrackServListTask::Process()
{
    switch (stage) {
    case 1:
        Connect();
        stage = 2;
        return;
    case 2:
        if (!SendRequest())
            return;
        // A reply may already be waiting, so reading starts in the same step.
        stage = CMyTrackerReader::kReplyHeader;
        [[fallthrough]];
    case CMyTrackerReader::kReplyHeader:
    case CMyTrackerReader::kBlockHeader:
    case CMyTrackerReader::kBlockData:
        ReadWaiting();
        return;
    default:
        return;
    }
}

void CMyGetTrackServListTask::Connect()
{
    mTransport = UTransport::New(1, !UseTunnel(), 0);
    UTransport::SetMessageHandler(mTransport, &CApplication::AppMessageProc, gApp);
    const Uint32 size = TransportAddressTextSize(mAddress.host.length);
    const STransportAddress& socks = gApp->firewallAddress;
    // A SOCKS address with an empty host counts as none and leads to a direct connection.
    if (socks.type == kAddressTypeText && socks.host.length > 0)
        UTransport::ConnectViaSocks(mTransport, &mAddress, size, &socks, TransportAddressTextSize(socks.host.length), 0,
                                    0);
    else
        UTransport::Connect(mTransport, &mAddress, size, 0);
}

// False means either that the connection is not up yet, and Process tries again later, or that it
// was refused, and the task is finished.
bool CMyGetTrackServListTask::SendRequest()
{
    try {
        if (UTransport::GetState(mTransport) != 3)
            return false;
        UTransport::Send(mTransport, kRequest, sizeof(kRequest));
    } catch (const SError& e) {
        // Network errors mean the tracker could not be reached and end the task quietly; other
        // errors go on to the caller.
        if (e.errClass != kErrorClassNetwork)
            throw;
        Refused();
        return false;
    }
    if (!mSilenceTimer)
        mSilenceTimer = UTimer::New(&CMyGetTrackServListTask::SilenceTimerProc, this);
    UTimer::Start(mSilenceTimer, kSilenceLimit, false);
    return true;
}

void CMyGetTrackServListTask::Refused()
{
    char text[128];
    // Format gets 127 of the 128 bytes, which leaves room for the zero added by hand.
    Uint32 n = UText::Format(text, sizeof(text) - 1, "Tracker %#s refused connection", mName);
    text[n] = 0;
    Finish();
    SetProgress(0, 2, text);
    SetStatus(mTrackerID, "Refused");
}

// Everything that waits is read before the end of the connection counts:
// a tracker may send its whole listing and close at once.
void CMyGetTrackServListTask::ReadWaiting()
{
    while (!IsFinished()) {
        // The timer callback merely sets mSilent; the failure is raised here, inside the task's
        // own step.
        if (mSilent)
            Fail(kErrorClassNetwork, kErrorTransactionTimeout);
        Uint32 max = 0;
        Uint8* space = mReader.Space(max);
        const Uint32 n = UTransport::Receive(mTransport, space, max);
        if (n == 0) {
            // Nothing waits: only now may a closed connection end the listing.
            if (!UTransport::IsConnected(mTransport))
                Fail(kErrorClassNetwork, kErrorNotConnected);
            UTransport::ReceiveReady(mTransport, 1);
            return;
        }
        // Restarting on each arrival makes the limit measure silence, not the length of the whole
        // listing.
        UTimer::Start(mSilenceTimer, kSilenceLimit, false);
        // The reader is told how many bytes landed in its space and gets this task as the receiver
        // of the servers, through AddServers.
        const CMyTrackerReader::EStep step = mReader.Took(n, *this);
        stage = mReader.GetState();
        if (step == CMyTrackerReader::kListBlock) {
            SetProgress(mReader.GetListed(), mReader.GetAnnounced());
            if (mReader.IsComplete()) {
                UTimer::Stop(mSilenceTimer);
                // Fills the progress bar whatever the announced and listed counts were.
                SetProgress(10, 10);
                Finish();
            }
        }
    }
}

Uint32 CMyGetTrackServListTask::AddServers(const void* entries, Int32 length)
{
    // With no server list the entries are dropped and 0 is returned as the number added.
    return gApp->serverList ? gApp->serverList->AddTrackerServers(mTrackerID, entries, length) : 0;
}

void CMyGetTrackServListTask::SilenceTimerProc(void* object, void*, Uint32 id, const void*, Uint32)
{
    auto* task = static_cast<CMyGetTrackServListTask*>(object);
    if (id != kMsgTimer || !task)
        return;
    task->mSilent = true;
    // A silent connection brings no message of its own, so the application is told to look at its
    // tasks again.
    gApp->PostTasksChanged();
}

Uint32 CMyGetTrackServListTask::GetDescription(char* buffer, Uint32 max)
{
    if (mName[0] == 0)
        return CopyDescription("Listing tracker...", buffer, max);
    char text[300];
    MyListingPaths::FormatWithName(text, sizeof(text), "Listing tracker: %#s...", mName);
    return CopyDescription(text, buffer, max);
}

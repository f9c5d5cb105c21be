// The connection commands the core itself needs (connect, disconnect, the
// agreement, killing a task, incoming private messages) and the quit. The
// windows these commands open join with the windows' own subsystems; until
// then each does what it can without a window.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/small/CMyBannerToolbarWin.h"
#include "client/windows/small/CMyTasksWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

#include <vector>

namespace {

// Starts and ends server sessions and handles the agreement, the killing of a task and incoming
// private messages. Connect parses the address text, ends any session through Disconnect, fills
// the server fields and then creates the connect task. Disconnect writes its time into the public
// chat before ResetSession, while killing a connection step resets the session directly and puts
// the time in the toolbar. The windows are optional throughout, so their pointers are tested
// before use.
void NowPstr(Uint8 (&out)[64])
{
    char text[64];
    Uint32 n = UDateTime::NowToText(text, sizeof(text), 0x21);
    out[0] = Uint8(n > 63 ? 63 : n);
    UMemory::Copy(out + 1, text, out[0]);
}

} // namespace

void CMyApplication::Connect(CPstr address, CPstr name, CPstr loginText, CPstr passwordText, Uint8 keepStartupPath,
                             Uint8 ask)
{
    if (!keepStartupPath)
        ClearStartupPath();
    if (!address || address[0] == 0)
        return;
    // Refusing ends the call before any session field changes. If the user chose to do it later,
    // the request is stored with its arguments as given.
    if (ask) {
        Uint8 later = 0;
        if (!ConfirmDisconnect(&later)) {
            if (later)
                SavePendingConnect(address, name, loginText, passwordText, keepStartupPath);
            return;
        }
    }
    // Copies first: the texts may be the application's own fields.
    Uint8 a[256], n[256] = {}, l[33] = {}, p[33] = {};
    UPString::CopyMax(a, address, 255);
    if (name)
        UPString::CopyMax(n, name, 255);
    if (loginText)
        UPString::CopyMax(l, loginText, 32);
    if (passwordText)
        UPString::CopyMax(p, passwordText, 32);
    Disconnect();
    UPString::Copy(login, l);
    UPString::Copy(password, p);

    const Uint8* t = a + 1;
    Uint32 length = a[0];
    // The scheme is optional and matched without regard to case. Up to two slashes after it are
    // dropped, and they are dropped without a scheme too.
    if (length >= 8 && UText::CompareNoCaseN(t, "mirolan:", 8) == 0) {
        t += 8;
        length -= 8;
    }
    for (int i = 0; i < 2 && length > 0 && *t == '/'; ++i) {
        ++t;
        --length;
    }
    // The host ends at a path; the port follows the last ':'.
    for (Uint32 i = 0; i < length; ++i)
        if (t[i] == '/') {
            length = i;
            break;
        }
    Uint32 port = UTransport::ParsePort(kAddressTypeText, t, length);
    Uint32 hostLength = length;
    // Walks back to the last colon, then drops it: for "host:7000" hostLength goes from 9 to 5,
    // then to 4, which leaves "host". Without a port the whole text is the host.
    if (port != 0) {
        while (hostLength > 0 && t[hostLength - 1] != ':')
            --hostLength;
        --hostLength;
    } else {
        port = kDefaultServerPort;
    }
    Uint8 host[256];
    // A host of just "0" means this machine: its local address is used, or the loopback address
    // when none is known.
    if (hostLength == 1 && t[0] == '0') {
        Uint32 ip = UTransport::GetLocalAddress();
        const Uint8* b = reinterpret_cast<const Uint8*>(&ip);
        if (ip == 0)
            UPString::FromCString(host, "127.0.0.1");
        else
            UText::FormatPString(host, sizeof(host), "%lu.%lu.%lu.%lu", b[0], b[1], b[2], b[3]);
    } else {
        host[0] = Uint8(hostLength);
        UMemory::Copy(host + 1, t, hostLength);
    }
    serverPort = port;
    serverAddress = STransportAddress{};
    serverAddress.type = kAddressTypeText;
    // Tunnelling uses the port two above the base port, so 7000 becomes 7002 here while serverPort
    // keeps 7000.
    serverAddress.port = Uint16(port + ((options.optMore & kOptMoreTunnel) ? 2 : 0));
    serverAddress.host.length = host[0];
    UMemory::Copy(serverAddress.host.text, host + 1, host[0]);

    Uint8 shown[256];
    UPString::CopyMax(shown, n[0] ? n : host, 63);
    SetServerName(shown);
    new CMyConnectTask();
    serverVersion = 0;
    // This also removes the "Disconnected at" line that Disconnect may have added a moment ago.
    if (publicChatWindow)
        if (CTextView* text = publicChatWindow->GetChatText())
            text->SetText(nullptr, 0);
}

void CMyApplication::AppendDisconnectedAt()
{
    Uint8 date[64];
    char line[128];
    NowPstr(date);
    Uint32 n = UText::Format(line, sizeof(line), "\rDisconnected at %#s", date);
    if (publicChatWindow)
        if (CTextView* text = publicChatWindow->GetChatText()) {
            text->InsertText(-1, line, n, 0);
            // Scrolls only when the text is not the active view, so a user working in it keeps
            // their place.
            if (text->GetState() != kViewStateActive)
                if (CScrollerView* s = publicChatWindow->GetChatScroller())
                    s->ScrollToBottom();
        }
}

void CMyApplication::Disconnect()
{
    // A session object counts even before the connection is up, so an attempt under way can be
    // ended as well.
    if (!IsConnected() && !session)
        return;
    AppendDisconnectedAt();
    ResetSession();
}

void CMyApplication::ShowConnectWin(CPstr, CPstr, CPstr, Uint8)
{
    // No connect window is made: nothing is shown.
}

void CMyApplication::DoShowAgreement()
{
    // Without an agreement window the text goes where alerts go, and the
    // user, who started us with the server's address, is taken to agree.
    if (!noAgreement && agreementText) {
        // The literal is split because "A" is a hex digit: joined, "\x09A" would be read as a
        // single escape. The first byte is the length, 9.
        static const Uint8 kTitle[] = "\x09" "Agreement";
        StHandleLocker lock(agreementText);
        Uint32 size = UMemory::GetHandleSize(agreementText);
        ShowTextAlert(kTitle, lock.Data(), Uint16(size > 4096 ? 4096 : size), kAlertIconNote, kAlertSoundNone, 1);
    }
    // Runs on every path, with or without a text to show.
    new CMyAgreedTask();
}

void CMyApplication::DoKillSelectedTask()
{
    CMyTask* task = tasksWindow ? tasksWindow->GetSelectedTask() : nullptr;
    // The window's selection may name a task that has left the list, so the pointer is checked
    // against the list before it is used.
    if (!task || !IsTaskListed(task))
        return;
    // One step of connecting cannot be killed alone; the whole session goes. The task pointer is
    // not used after ResetSession.
    if (MyTaskKinds::IsConnectionStep(task)) {
        ResetSession();
        if (toolbarWindow)
            if (CMyConnectedInfoView* info = toolbarWindow->GetConnectedInfo()) {
                Uint8 date[64], line[128];
                NowPstr(date);
                UText::FormatPString(line, sizeof(line), "Disconnected %#s", date);
                info->SetConnectionText(line);
            }
        return;
    }
    if (task->CanDeleteNow())
        delete task;
    else
        task->Stop();
}

void CMyApplication::ReceivePrivateMessage(UFieldData* fields)
{
    static const Uint8 kPrivMsg[] = "\x07PrivMsg";
    Uint16 userID = Uint16(UFieldData::GetInteger(fields, kFieldUserId));
    Uint16 msgOptions = Uint16(UFieldData::GetInteger(fields, kFieldOptions));
    Uint8 name[256];
    UFieldData::GetPString(fields, kFieldUserName, name, sizeof(name));
    // With older servers the client itself does the automatic reply. Options 2, 3 and 4 are passed
    // on as not allowed, and a true result drops the message before it is logged or its sound
    // played.
    if (serverVersion < kServerVersionServerRefusal) {
        bool allowed = msgOptions != 2 && msgOptions != 3 && msgOptions != 4;
        if (AutoReplyToPrivateMessage(userID, allowed))
            return;
    }
    if (msgOptions == 2 || msgOptions == 3)
        PostServerText(fields, name, 0);
    // The size is asked for first and the buffer then cut to the bytes really read. A missing or
    // empty text still gets a log entry, with length 0.
    Uint32 size = UFieldData::GetFieldSize(fields, kFieldData);
    std::vector<Uint8> text(size);
    if (size)
        text.resize(UFieldData::GetField(fields, kFieldData, text.data(), size));
    AddChatLogEntry(kPrivMsg, name, text.data(), Uint32(text.size()));
    // No window shows the message: it is logged and its sound played.
    PlaySound(kSoundPrivateMessage, kSoundBitPrivateMessage);
}

// Quit and disconnect confirmations and the quit: CMyApplicationQuit.cpp.

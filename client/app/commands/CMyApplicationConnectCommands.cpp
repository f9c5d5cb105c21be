// Starting and ending connections: the connect window, Connect (through
// which every way of connecting passes) and Disconnect.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyBookmarkSave.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyConnectAddress.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/options/CMyLoginWin.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/ui/UAlert.h"

#include <cstring>

namespace {

constexpr CPstr kUntitled = "Untitled"_pstr;

bool ParseAddress(const CMyApplication& app, CPstr address, SMyConnectAddress& out)
{
    return MyConnectAddress::Parse(address + 1, address[0], (app.options.optMore & kOptMoreTunnel) != 0,
                                   UTransport::GetLocalAddress(), out);
}

// An address that names no usable server: "The server could not be found."
void RefuseAddress(CMyApplication& app)
{
    SError error;
    error.Init(kErrorClassNetwork, 101);
    app.HandleError(&error);
}

// A field over what the connection takes is refused by name, with the
// focus put there, so no cut login or password goes out in its place.
bool FieldsFit(CMyApplication& app, CMyLoginWin& window)
{
    static const char* const kTexts[] = {
        nullptr,
        "The Server address is longer than 255 characters.",
        "The Login is longer than 31 characters.",
        "The Password is longer than 31 characters.",
    };
    const Uint32 field = window.FocusOverlongField();
    if (field == 0)
        return true;
    static constexpr CPstr kTitle = "Connect"_pstr;
    const char* text = kTexts[field];
    app.ShowTextAlert(kTitle, text, Uint16(std::strlen(text)), kAlertIconCaution, kAlertSoundBeep, 0);
    return false;
}

// "Save...": what is typed, as a bookmark named after the Server field;
// the window stays either way, and a failed write is shown with the fields
// kept for another try.
void SaveTypedBookmark(CMyApplication& app, StMyCommandDialog<CMyLoginWin>& dialog)
{
    if (!FieldsFit(app, *dialog.Get()))
        return;
    Uint8 server[256] = {};
    dialog->GetFields(server, nullptr, nullptr);
    StFileRef file(MyBookmarkSave::AskFile(server[0] ? server : kUntitled));
    // The save dialog ran the loop: the window may be gone.
    if (!file.Get() || !dialog)
        return;
    Uint8 typedLogin[256] = {}, typedPassword[256] = {};
    dialog->GetFields(server, typedLogin, typedPassword);
    try {
        app.WriteBookmark(file.Get(), server, typedLogin, typedPassword);
    } catch (const SError& error) {
        SError shown = error;
        app.HandleError(&shown);
    }
}

} // namespace

void CMyApplication::ShowConnectWin(CPstr address, CPstr loginText, CPstr passwordText, Uint8 keepStartupPath)
{
    if (MyCommandGates::DialogAlreadyOpen<CMyLoginWin>())
        return;
    StMyCommandDialog<CMyLoginWin> dialog(new CMyLoginWin());
    if (address)
        dialog->SetFields(address, loginText, passwordText);
    dialog.Show();
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == CMyLoginWin::kHitCancel)
            return;
        if (hit == CMyLoginWin::kHitEdited) {
            dialog->UpdateButtons();
            continue;
        }
        if (hit == CMyLoginWin::kHitSave) {
            SaveTypedBookmark(*this, dialog);
            continue;
        }
        if (hit != CMyLoginWin::kHitConnect || !FieldsFit(*this, *dialog.Get()))
            continue;
        Uint8 server[256] = {}, typedLogin[256] = {}, typedPassword[256] = {};
        dialog->GetFields(server, typedLogin, typedPassword);
        SMyConnectAddress parsed;
        if (server[0] && !ParseAddress(*this, server, parsed)) {
            // The window stays for the address to be mended.
            RefuseAddress(*this);
            continue;
        }
        Connect(server, nullptr, typedLogin, typedPassword, keepStartupPath, 1);
        return;
    }
}

void CMyApplication::Connect(CPstr address, CPstr name, CPstr loginText, CPstr passwordText, Uint8 keepStartupPath,
                             Uint8 ask)
{
    if (!keepStartupPath)
        ClearStartupPath();
    if (!address || address[0] == 0)
        return;
    // Before any confirmation: an unusable address cuts no connection.
    SMyConnectAddress parsed;
    if (!ParseAddress(*this, address, parsed)) {
        RefuseAddress(*this);
        return;
    }
    if (ask) {
        Uint8 later = 0;
        if (!ConfirmDisconnect(&later)) {
            if (later)
                SavePendingConnect(address, name, loginText, passwordText, keepStartupPath);
            return;
        }
    }
    // Copies first: the texts may be the application's own fields.
    Uint8 n[256] = {}, l[33] = {}, p[33] = {};
    if (name)
        UPString::CopyMax(n, name, 255);
    if (loginText)
        UPString::CopyMax(l, loginText, 32);
    if (passwordText)
        UPString::CopyMax(p, passwordText, 32);
    Disconnect();
    UPString::Copy(login, l);
    UPString::Copy(password, p);

    serverPort = parsed.port;
    serverAddress = STransportAddress{};
    serverAddress.type = kAddressTypeText;
    serverAddress.port = parsed.wirePort;
    serverAddress.host.length = parsed.host[0];
    UMemory::Copy(serverAddress.host.text, parsed.host + 1, parsed.host[0]);

    Uint8 shown[256];
    UPString::CopyMax(shown, n[0] ? n : parsed.host, 63);
    SetServerName(shown);
    new CMyConnectTask();
    serverVersion = 0;
    if (publicChatWindow)
        if (CTextView* text = publicChatWindow->GetChatText())
            text->SetText(nullptr, 0);
}

void CMyApplication::AppendDisconnectedAt()
{
    char text[64];
    Uint8 date[64];
    const Uint32 dateLength = UDateTime::NowToText(text, sizeof(text), 0x21);
    date[0] = Uint8(dateLength > 63 ? 63 : dateLength);
    UMemory::Copy(date + 1, text, date[0]);
    char line[128];
    const Uint32 n = UText::Format(line, sizeof(line), "\rDisconnected at %#s", date);
    if (publicChatWindow)
        if (CTextView* text = publicChatWindow->GetChatText()) {
            text->InsertText(-1, line, n, 0);
            if (text->GetState() != kViewStateActive)
                if (CScrollerView* s = publicChatWindow->GetChatScroller())
                    s->ScrollToBottom();
        }
}

void CMyApplication::Disconnect()
{
    if (!IsConnected() && !session)
        return;
    AppendDisconnectedAt();
    ResetSession();
}

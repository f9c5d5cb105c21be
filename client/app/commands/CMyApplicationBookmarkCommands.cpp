// The server's banner in a server information window, and the current
// server saved as a bookmark.
#include "client/app/CMyApplication.h"

#include "client/app/CMyBookmarkFile.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyBookmarkSave.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"

namespace {

// "host:port", the port written also when it is 5500.
void AddressText(const CMyApplication& app, Pstr out, Uint32 capacity)
{
    Uint8 host[256];
    // An address of another type leaves the host empty, and the text is then just the colon and
    // the port.
    host[0] = app.serverAddress.type == kAddressTypeText ? app.serverAddress.host.length : 0;
    UMemory::Copy(host + 1, app.serverAddress.host.text, host[0]);
    // Connect keeps the port of the parsed address in serverPort and the wire port in
    // serverAddress.port; the former is written here.
    UText::FormatPString(out, capacity, "%#s:%lu", host, app.serverPort);
}

} // namespace

void CMyApplication::DoShowServerInfo()
{
    if (!bannerData)
        return;
    // Room for the length byte and 31 characters. The title is also part of the match below.
    Uint8 title[32];
    if (serverName[0])
        UPString::CopyMax(title, serverName, 31);
    else
        AddressText(*this, title, sizeof(title));

    // A window counts as the same only if title, banner, kind, address and link all match; after a
    // change of banner a new one opens.
    for (auto* w = FirstWindowOf<CMyServerInfoWin>(); w; w = FirstWindowFrom<CMyServerInfoWin>(w->GetNextWindow()))
        if (w->MatchInfo(title, bannerData, bannerKind, bannerAddress, bannerLink)) {
            MyCommandGates::BringForward(w);
            return;
        }

    auto* w = new CMyServerInfoWin(mainWindow);
    try {
        if (!w->SetInfo(title, bannerData, bannerKind, bannerAddress, bannerLink)) {
            // A banner that cannot be shown is dropped: the next press does nothing.
            ClearBanner();
            delete w;
            return;
        }
    } catch (...) {
        delete w;
        throw;
    }
    // While the toolbar is collapsed the window stays hidden and joins the hiddenWindows list
    // instead.
    if (toolbarWindow && toolbarWindow->IsCollapsed())
        hiddenWindows.AddItem(w);
    else
        w->SetVisible(1);
}

void CMyApplication::DoSaveBookmark()
{
    if (!IsLoggedIn())
        return;
    Uint8 address[256];
    AddressText(*this, address, sizeof(address));
    // The server's name only suggests the file name; the bookmark itself holds the address.
    // Without a file nothing is written.
    StFileRef file(MyBookmarkSave::AskFile(serverName[0] ? serverName : address));
    if (file.Get())
        WriteBookmark(file.Get(), address, login, password);
}

// The connect window calls this too, with typed fields. An error from the write passes to the
// caller, and the server list is then not rescanned.
void CMyApplication::WriteBookmark(const SFileRef* file, CPstr address, CPstr loginText, CPstr passwordText)
{
    CMyBookmarkFile::Write(file, address, loginText, passwordText);
    if (serverList)
        serverList->ScanBookmarks();
}

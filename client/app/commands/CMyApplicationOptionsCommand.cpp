// The Options window run over the settings; "Save" applies them in a fixed
// order, tells the server of a changed identity and writes the preferences.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/views/CMyOptIconTab.h"
#include "client/windows/options/CMyOptionsWin.h"
#include "client/windows/small/CMyBannerToolbarWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/USound.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/UToolTip.h"

namespace {

constexpr Int16 kAlertBadName = 129;
constexpr Uint32 kSnapSound = 137, kUnsnapSound = 138;
constexpr Uint8 kIdentityBits = kOptRefusePrivateMessages | kOptRefusePrivateChat | kOptAutomaticResponse;
constexpr Uint8 kStoredBits = kOptPrivMsgAtBack | kOptQueueTransfers | kOptShowJoinLeave | kOptSeparateFolderWindows;

bool SamePstr(CPstr a, CPstr b)
{
    return a[0] == b[0] && UMemory::Equal(a + 1, b + 1, a[0]);
}

// Every byte outside printable ASCII becomes '*'.
void CleanName(Pstr name)
{
    for (Uint32 i = 1; i <= name[0]; i++)
        if (name[i] < 0x20 || name[i] > 0x7E)
            name[i] = '*';
}

void SetFirewallPort(CMyApplication& app)
{
    const Uint8* text = app.options.socksAddress;
    const Uint8 n = text[0] > 127 ? 127 : text[0];
    app.firewallAddress = STransportAddress{};
    app.firewallAddress.type = kAddressTypeText;
    app.firewallAddress.port = UMemory::SearchByte(':', text + 1, n) ? 0 : Uint16(kDefaultSocksPort);
    app.firewallAddress.host.length = n;
    UMemory::Copy(app.firewallAddress.host.text, text + 1, n);
}

// Applies what Save read; false (after alert 129) for a refused name.
bool Apply(CMyApplication& app, SMyOptionsPrefs& in, Int16 selectedIcon)
{
    CleanName(in.userName);
    if (in.userName[0] == 0 || (in.userName[0] == 1 && in.userName[1] == ' ')) {
        app.RunAlertResource(kAlertBadName, nullptr);
        return false;
    }
    SMyOptions& o = app.options;
    const SMyOptions& n = in.options;
    bool changed = false;
    if (!SamePstr(in.userName, app.userName)) {
        UMemory::Copy(app.userName, in.userName, Uint32(in.userName[0]) + 1);
        changed = true;
    }
    UMemory::Copy(o.socksAddress, n.socksAddress, sizeof(o.socksAddress));
    SetFirewallPort(app);
    if (selectedIcon != Int16(app.iconID))
        changed = true;
    if (selectedIcon != 0)
        app.iconID = Uint16(selectedIcon);
    USound::SetEnabled((n.soundBits & kSoundBitOn) != 0);
    UMemory::Copy(o.soundFlags, n.soundFlags, sizeof(o.soundFlags));
    o.soundBits = n.soundBits;
    o.opt = Uint8((o.opt & ~kStoredBits) | (n.opt & kStoredBits));
    if ((o.opt ^ n.opt) & kOptToolbarButtonsOnTop) {
        o.opt = Uint8((o.opt & ~kOptToolbarButtonsOnTop) | (n.opt & kOptToolbarButtonsOnTop));
        if (app.toolbarWindow)
            app.toolbarWindow->Dock();
    }
    o.optMore = Uint8((o.optMore & ~kOptMoreMagneticWindows) | (n.optMore & kOptMoreMagneticWindows));
    const bool magnetic = (o.optMore & kOptMoreMagneticWindows) != 0;
    const bool sounds = magnetic && (o.soundFlags[0] & 1) != 0;
    CWindow::SetSnapOptions(magnetic, sounds ? kSnapSound : 0, sounds ? kUnsnapSound : 0);
    if (n.fileLayout != o.fileLayout) {
        o.fileLayout = n.fileLayout;
        app.DoCloseAllFileWins();
    }
    if (n.newsLayout != o.newsLayout) {
        o.newsLayout = n.newsLayout;
        app.DoCloseAllNewsWins();
    }
    if ((o.opt ^ n.opt) & kIdentityBits)
        changed = true;
    o.opt = Uint8((o.opt & ~kIdentityBits) | (n.opt & kIdentityBits));
    o.logMessages = n.logMessages;
    if (o.opt & kOptAutomaticResponse) {
        // On with an empty text means the default text, whatever was stored.
        static const Uint8 kDefault[] = "\x34" "I'm not able to respond right now. Please try later!";
        const Uint8* text = n.autoResponse[0] ? n.autoResponse : kDefault;
        const Uint8 length = text[0] > 127 ? 127 : text[0];
        if (length != o.autoResponse[0] || !UMemory::Equal(text + 1, o.autoResponse + 1, length)) {
            changed = true;
            o.autoResponse[0] = length;
            UMemory::Copy(o.autoResponse + 1, text + 1, length);
        }
    }
    constexpr Uint8 kMoreStored = kOptMoreShowToolTips | kOptMoreTunnel;
    o.optMore = Uint8((o.optMore & ~kMoreStored) | (n.optMore & kMoreStored));
    UToolTip::SetEnabled((o.optMore & kOptMoreShowToolTips) != 0);
    o.dontSaveCookies = n.dontSaveCookies;
    app.SetChatFonts(in.fonts[0], in.fonts[1]);
    app.SetNewsFont(in.fonts[2]);
    app.SetViewFileFont(in.fonts[3]);
    if (app.IsLoggedIn() && changed && app.session) {
        StFieldData fields;
        app.AddUserInfoFields(fields);
        UTransactSession::SendTransaction(app.session, kTranSetClientUserInfo, fields);
    }
    app.WritePrefs();
    return true;
}

} // namespace

bool CMyApplication::DoOptions()
{
    if (MyCommandGates::DialogAlreadyOpen<CMyOptionsWin>())
        return false;
    StMyCommandDialog<CMyOptionsWin> dialog(CMyOptionsWin::New());
    if (!dialog)
        return false;
    // The box shows the sound module's real state.
    options.soundBits = USound::IsEnabled() ? (options.soundBits | kSoundBitOn) : (options.soundBits & ~kSoundBitOn);
    if (iconID == 0)
        iconID = kDefaultIconID;
    CMyOptIconTab* icons = dialog->GetIconTab();
    if (icons)
        icons->SelectIcon(Int16(iconID));
    SMyOptionsPrefs prefs;
    UMemory::Copy(prefs.userName, userName, Uint32(userName[0]) + 1);
    prefs.options = options;
    prefs.fonts[0] = publicChatFont;
    prefs.fonts[1] = privateChatFont;
    prefs.fonts[2] = newsFont;
    prefs.fonts[3] = viewFileFont;
    dialog->SetPrefs(prefs);
    dialog.Show();
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return false;
        if (hit == CMyOptionsWin::kHitAutoResponse) {
            dialog->UpdateAutoResponse();
        } else if (hit == CMyOptionsWin::kHitPlaySounds) {
            dialog->UpdateSoundBoxes();
        } else if (hit == kDialogAction) {
            SMyOptionsPrefs read;
            read.options = SMyOptions{};
            read.options.autoResponse[0] = 0;
            dialog->GetPrefs(read);
            if (Apply(*this, read, icons ? dialog->GetIconTab()->GetSelectedIcon() : 0))
                return true;
        }
    }
}

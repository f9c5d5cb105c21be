// The options command: the Options window over the current settings; on
// "Save" the settings are applied in a fixed order, a changed identity goes
// to the server (304) and the preferences are written.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/views/CMyOptIconTab.h"
#include "client/views/MyPickerIcons.h"
#include "client/windows/options/CMyOptionsWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/CUIServices.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/USound.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/UAlert.h"

#include <cstring>

namespace {

// Runs the Options window from opening to save. Current settings are copied into the window, and a
// loop handles its hits until the user cancels, the window ends or a save succeeds. A save reads
// everything into locals and checks the name and the firewall text first, so a refused save keeps
// the window open with the stored settings unchanged. After that each group of settings is
// compared with the stored value before it is overwritten, because the comparison decides what
// must be redocked, closed or sent. The server update and the preferences come last and so see the
// final values.
constexpr Int16 kAlertInvalidName = 129;
constexpr Uint32 kMaxFirewallText = 127; // what the preferences keep
constexpr Uint32 kSnapSound = 137, kUnsnapSound = 138;
constexpr char kDefaultResponse[] = "I'm not able to respond right now. Please try later!";

// Pascal strings: byte 0 is the length. Equal lengths are required first, so a[0] is a valid count
// for both texts. The comparison is byte for byte, hence case-sensitive, and two empty strings are
// equal whatever follows their length byte.
bool SamePstr(CPstr a, CPstr b)
{
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

} // namespace

bool CMyApplication::DoOptions()
{
    if (IsWindowOpen<CMyOptionsWin>()) {
        MyCommandGates::Beep();
        return false;
    }
    StMyCommandDialog<CMyOptionsWin> dialog(new CMyOptionsWin);
    // The on/off bit is taken from the live sound state before SetPrefs reads the options, so the
    // window starts from what is really in effect.
    if (USound::IsEnabled())
        options.soundBits |= kSoundBitOn;
    else
        options.soundBits &= ~kSoundBitOn;
    // Replacing 0 before the selection also matters at save: the default icon, left as it is,
    // compares equal to iconID and does not count as a change.
    if (iconID == 0)
        iconID = MyPickerIcons::kDefaultIcon;
    dialog->GetIconTab()->SelectIcon(Int16(iconID));
    // Seeds the window and later the fonts read back at save, so a font GetPrefs leaves alone
    // keeps its current value.
    const CMyOptionsWin::SFonts current = {publicChatFont, privateChatFont, newsFont, viewFileFont};
    dialog->SetPrefs(userName, options.socksAddress, options, current);
    dialog.Show();

    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == CMyOptionsWin::kHitCancel)
            return false;
        // These two hits only refresh controls inside the window; no setting is applied before a
        // save.
        if (hit == CMyOptionsWin::kHitAutoResponse)
            dialog->UpdateAutoResponse();
        else if (hit == CMyOptionsWin::kHitPlaySounds)
            dialog->UpdateSoundBoxes();
        if (hit != CMyOptionsWin::kHitSave)
            continue;

        SMyOptions got;
        // Cleared in advance so that an auto response GetPrefs does not fill in reads as an empty
        // Pascal string in the comparison below.
        std::memset(got.autoResponse, 0, sizeof(got.autoResponse));
        CMyOptionsWin::SFonts fonts = current;
        Uint8 name[32] = {}, firewall[256] = {};
        dialog->GetPrefs(name, firewall, got, fonts);
        // Anything outside printable ASCII becomes an asterisk, with the length unchanged: the
        // bytes 'A', 0x09, 'B' become "A*B". This runs before the comparison with userName, so the
        // cleaned name is the one compared and stored.
        for (Uint32 i = 1; i <= name[0]; i++)
            if (name[i] < 0x20 || name[i] > 0x7E)
                name[i] = '*';
        // Only an empty name and a single space are refused here; two spaces would pass.
        if (name[0] == 0 || (name[0] == 1 && name[1] == ' ')) {
            RunAlertResource(kAlertInvalidName, nullptr);
            continue;
        }
        // Longer would change at the next start, where the preferences cut it.
        if (firewall[0] > kMaxFirewallText) {
            static constexpr CPstr kTitle = "Options"_pstr;
            static constexpr CPstr kTooLong = "The SOCKS firewall address can be at most 127 characters long."_pstr;
            ShowAlert(kTitle, kTooLong, kAlertIconCaution, kAlertSoundBeep);
            continue;
        }

        bool changed = false;
        if (!SamePstr(name, userName)) {
            std::memcpy(userName, name, name[0] + 1u);
            changed = true;
        }
        // The extra byte is the length byte. With the limit above, at most 128 bytes are copied.
        std::memcpy(options.socksAddress, firewall, firewall[0] + 1u);
        firewallAddress = STransportAddress{};
        firewallAddress.type = kAddressTypeText;
        // A colon in the text leaves the port field at 0; without one the default SOCKS port is
        // filled in. So "proxy:1081" gives 0 and "proxy" gives kDefaultSocksPort.
        firewallAddress.port = UMemory::SearchByte(':', firewall + 1, firewall[0]) ? 0 : Uint16(kDefaultSocksPort);
        firewallAddress.host.length = firewall[0];
        UMemory::Copy(firewallAddress.host.text, firewall + 1, firewall[0]);

        const Uint16 icon = Uint16(dialog->GetIconTab()->GetSelectedIcon());
        if (icon != iconID)
            changed = true;
        // A selection of 0 is not stored, so the icon held so far stays.
        if (icon != 0)
            iconID = icon;

        USound::SetEnabled((got.soundBits & kSoundBitOn) != 0);
        std::memcpy(options.soundFlags, got.soundFlags, sizeof(options.soundFlags));
        options.soundBits = got.soundBits;
        constexpr Uint8 kStored = kOptPrivMsgAtBack | kOptQueueTransfers | kOptShowJoinLeave | kOptSeparateFolderWindows;
        // Takes over just the kStored bits. With a mask of 0011, an old value of 1010 and a new
        // one of 0101 the result is 1001. The toolbar and identity bits must keep their old values
        // here, since the tests further down still compare them.
        options.opt = Uint8((options.opt & ~kStored) | (got.opt & kStored));

        // The XOR leaves the bit set only if the two values differ, so flipping it adopts the new
        // choice. It is flipped before Dock runs, and an unchanged choice does not dock the
        // toolbar again.
        if ((got.opt ^ options.opt) & kOptToolbarButtonsOnTop) {
            options.opt ^= kOptToolbarButtonsOnTop;
            if (toolbarWindow)
                toolbarWindow->Dock();
        }
        const bool magnetic = (got.optMore & kOptMoreMagneticWindows) != 0;
        options.optMore = Uint8((options.optMore & ~kOptMoreMagneticWindows) | (got.optMore & kOptMoreMagneticWindows));
        // Snap sounds need both magnetic windows and bit 0 of the first sound flag byte; otherwise
        // both sound numbers are passed as 0.
        const bool sounds = magnetic && (got.soundFlags[0] & 1);
        CWindow::SetSnapOptions(magnetic, sounds ? kSnapSound : 0, sounds ? kUnsnapSound : 0);
        // A new layout closes the windows of its kind; the next opens in it.
        if (got.fileLayout != options.fileLayout) {
            options.fileLayout = got.fileLayout;
            DoCloseAllFileWins();
        }
        if (got.newsLayout != options.newsLayout) {
            options.newsLayout = got.newsLayout;
            DoCloseAllNewsWins();
        }

        constexpr Uint8 kIdentity = kOptRefusePrivateMessages | kOptRefusePrivateChat | kOptAutomaticResponse;
        if ((got.opt ^ options.opt) & kIdentity)
            changed = true;
        // Merged after the comparison above, which would otherwise never find a difference, and
        // before the response test below, which must see the new choice. With automatic response
        // switched off, the typed text is ignored and the stored one stays.
        options.opt = Uint8((options.opt & ~kIdentity) | (got.opt & kIdentity));
        options.logMessages = got.logMessages;

        // The typed text against the stored one: an emptied field brings the
        // standard answer back, and a field that stays empty stays empty.
        if ((options.opt & kOptAutomaticResponse) && !SamePstr(got.autoResponse, options.autoResponse)) {
            changed = true;
            // Reached with an empty field only when the stored text is not empty: "Away" cleared
            // by the user becomes kDefaultResponse.
            if (got.autoResponse[0] == 0)
                UText::FormatPString(options.autoResponse, sizeof(options.autoResponse), "%s", kDefaultResponse);
            else
                std::memcpy(options.autoResponse, got.autoResponse, got.autoResponse[0] + 1u);
        }

        const bool tips = (got.optMore & kOptMoreShowToolTips) != 0;
        options.optMore = Uint8((options.optMore & ~(kOptMoreShowToolTips | kOptMoreTunnel)) |
                                (got.optMore & (kOptMoreShowToolTips | kOptMoreTunnel)));
        CUIServices::Get().SetToolTipsEnabled(tips);
        options.dontSaveCookies = got.dontSaveCookies;

        SetChatFonts(fonts.publicChat, fonts.privateChat);
        SetNewsFont(fonts.news);
        SetViewFileFont(fonts.viewText);

        // AddUserInfoFields takes no values from here, so it must follow the assignments above.
        // Without a login the change is still kept and written to the preferences.
        if (changed && IsLoggedIn() && session) {
            StFieldData fields;
            AddUserInfoFields(fields);
            UTransactSession::SendTransaction(session, kTranSetClientUserInfo, fields);
        }
        WritePrefs();
        return true;
    }
}

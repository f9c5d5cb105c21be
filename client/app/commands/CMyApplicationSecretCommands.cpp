// The hidden commands of the "Secret" window (Ctrl-F12): the typed word
// picks one by its CRC, so the words themselves are kept nowhere.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/windows/secret/CMySecretWin.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"

namespace {

// The CRC's initial value and the reduced CRCs of the four code words.
constexpr Uint32 kCodeCRCStart = 0x4D49524F;
constexpr Uint32 kCodeStatistics = 0x9F6BB781;
constexpr Uint32 kCodeSetIcon = 0x861F3E14;
constexpr Uint32 kCodeClassicIcon = 0x335B2917;
constexpr Uint32 kCodeLeechRating = 0x035187BD;
constexpr Uint16 kClassicIcon = 410;

// The program's own icons.
bool IsReservedIcon(Int16 icon)
{
    switch (icon) {
    case 410: case 1000: case 1001: case 1002: case 1003: case 2019:
        return true;
    default:
        return false;
    }
}

// Does not test the connection itself: callers go through CanPost first. The options field is
// added for an emote only; a plain line goes without it.
void SendChat(CMyApplication& app, const void* text, Uint32 length, bool emote)
{
    StFieldData fields;
    if (emote)
        UFieldData::AddInteger(fields, kFieldChatOptions, 1);
    UFieldData::AddField(fields, kFieldData, text, length);
    UTransactSession::SendTransaction(app.session, kTranChatSend, fields);
}

bool CanPost(const CMyApplication& app)
{
    return app.IsLoggedIn() && app.session;
}

void PostStatistics(CMyApplication& app)
{
    if (!CanPost(app))
        return;
    // Adds the running stretch to the total and restarts it, so posting twice counts no second
    // twice. With a start of 1000, a total of 300 and the clock at 1060, the total becomes 360 and
    // the start 1060; a second post at 1070 adds just 10.
    if (app.connectStartTime != 0) {
        const Uint32 now = UDateTime::GetSeconds();
        app.connectedSeconds += now - app.connectStartTime;
        app.connectStartTime = now;
    }
    Uint8 down[32], up[32], chat[32], online[32];
    // The text goes in from byte 1 and the returned length into byte 0, which makes the Pascal
    // string that %#s expects. The 31 given for the online time is the room left after the length
    // byte.
    down[0] = Uint8(UText::SizeToText(app.downloadedBytes, down + 1, 0, kSizeBelowOneK));
    up[0] = Uint8(UText::SizeToText(app.uploadedBytes, up + 1, 0, kSizeBelowOneK));
    chat[0] = Uint8(UText::SizeToText(app.chatBytes, chat + 1, 0, kSizeTenths));
    online[0] = Uint8(UText::SecondsToText(app.connectedSeconds, online + 1, 31));
    static constexpr CPstr kLeeched = "leeched"_pstr;
    static constexpr CPstr kDownloaded = "downloaded"_pstr;
    char line[256];
    const Uint32 n = UText::Format(line, sizeof(line) - 1, "%#s %#s, %#s uploaded, %#s chat, %#s online", down,
                                   (app.state & kStateOldDownloadsName) ? kLeeched : kDownloaded, up, chat, online);
    SendChat(app, line, n, false);
}

void PostLeechRating(CMyApplication& app)
{
    if (!CanPost(app))
        return;
    static const char kWords[] = "announces a LEECH RATING of >>>> ";
    std::string line = kWords;
    const Uint64 up = app.uploadedBytes, down = app.downloadedBytes;
    // 64 bits: a quotient of 2^32 - 1 stays positive.
    if (up == 0) {
        // Tested first, so it also covers the case where both counts are 0. These two branches
        // keep the divisions below from dividing by 0.
        line += '\xB0';
    } else if (down == 0) {
        line += "-\xB0";
    } else {
        // The larger count is divided by the smaller and the fraction dropped; the sign tells
        // which was larger. 10 down and 3 up give 3, 3 down and 10 up give -3, and equal counts
        // give -1.
        const Int64 rating = down > up ? Int64(down / up) : -Int64(up / down);
        line += std::to_string(rating);
    }
    SendChat(app, line.data(), Uint32(line.size()), true);
}

} // namespace

void CMyApplication::DoSecretWin()
{
    StMyCommandDialog<CMySecretWin> dialog(new CMySecretWin());
    if (!dialog)
        return;
    dialog.Show();
    // Only "Execute" ends the wait; a close from the frame included, nothing else does.
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded)
            return;
        if (hit == kDialogAction)
            break;
    }
    Uint8 word[32] = {}, number[32] = {};
    dialog->GetFields(word, number);
    // Makes capitals irrelevant. It must come before the CRC, which would differ for another case.
    UText::MakeLowerCase(word + 1, word[0]);
    // The CRC covers the length byte as well as the characters, hence the extra 1; an empty word
    // still hashes one byte.
    switch (UMemory::CRC32(word, Uint32(word[0]) + 1, kCodeCRCStart)) {
    case kCodeStatistics:
        PostStatistics(*this);
        break;
    case kCodeSetIcon: {
        // Only the low 16 bits count: 65946 wraps to 410 and is refused as reserved, while 40000
        // turns negative here and is stored as 40000 again by the cast below.
        const Int16 icon = Int16(Uint16(UText::TextToInteger(number + 1, number[0], 0, 10)));
        if (IsReservedIcon(icon))
            MyCommandGates::Beep();
        else
            iconID = Uint16(icon);
        break;
    }
    case kCodeClassicIcon:
        // Set directly, without the reserved test, so this word reaches an icon that the number
        // field refuses.
        iconID = kClassicIcon;
        break;
    case kCodeLeechRating:
        PostLeechRating(*this);
        break;
    default:
        MyCommandGates::Beep();
        break;
    }
}

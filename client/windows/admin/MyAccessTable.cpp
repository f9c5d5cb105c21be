/*
 * Holds the display table of rights, writes single bits of an access set and turns the table's
 * order into row positions. Table and layout share one index: top[i] is the position of
 * kAccessTable[i]. A window builder can therefore walk both in a single loop.
 */
#include "client/windows/admin/MyAccessTable.h"

#include "framework/base/UPString.h"

namespace {
constexpr Uint16 H = kAccessRowHeading, B = kAccessRowCheckBox;
constexpr Int32 kFirstTop = 6, kRowStep = 20, kHeadingGap = 16, kBottomMargin = 6;
} // namespace

// The order here is the order on screen and also fixes the index of each check box; the rights
// themselves are tied to their bit constants, not to their place. The row count is explicit: a row
// too many does not compile, but a missing one leaves a zeroed row at the end with a null label.
const SMyAccessRow kAccessTable[kAccessRowCount] = {
    {H, 0, "File System Maintenance"_pstr},
    {B, kAccessDownloadFiles, "Can Download Files"_pstr},
    {B, kAccessDownloadFolders, "Can Download Folders"_pstr},
    {B, kAccessUploadFiles, "Can Upload Files"_pstr},
    {B, kAccessUploadFolders, "Can Upload Folders"_pstr},
    {B, kAccessUploadAnywhere, "Can Upload Anywhere"_pstr},
    {B, kAccessDeleteFiles, "Can Delete Files"_pstr},
    {B, kAccessRenameFiles, "Can Rename Files"_pstr},
    {B, kAccessMoveFiles, "Can Move Files"_pstr},
    {B, kAccessCommentFiles, "Can Comment Files"_pstr},
    {B, kAccessCreateFolders, "Can Create Folders"_pstr},
    {B, kAccessDeleteFolders, "Can Delete Folders"_pstr},
    {B, kAccessRenameFolders, "Can Rename Folders"_pstr},
    {B, kAccessMoveFolders, "Can Move Folders"_pstr},
    {B, kAccessCommentFolders, "Can Comment Folders"_pstr},
    {B, kAccessViewDropBoxes, "Can View Drop Boxes"_pstr},
    {B, kAccessMakeAliases, "Can Make Aliases"_pstr},
    {H, 0, "User Maintenance"_pstr},
    {B, kAccessCreateAccounts, "Can Create Accounts"_pstr},
    {B, kAccessDeleteAccounts, "Can Delete Accounts"_pstr},
    {B, kAccessReadAccounts, "Can Read Accounts"_pstr},
    {B, kAccessModifyAccounts, "Can Modify Accounts"_pstr},
    {B, kAccessGetUserInfo, "Can Get User Info"_pstr},
    {B, kAccessDisconnectUsers, "Can Disconnect Users"_pstr},
    {B, kAccessCannotBeDisconnected, "Cannot be Disconnected"_pstr},
    {H, 0, "Messaging"_pstr},
    {B, kAccessSendMessages, "Can Send Messages"_pstr},
    {B, kAccessBroadcast, "Can Broadcast"_pstr},
    {H, 0, "News"_pstr},
    {B, kAccessReadArticles, "Can Read Articles"_pstr},
    {B, kAccessPostArticles, "Can Post Articles"_pstr},
    {B, kAccessDeleteArticles, "Can Delete Articles"_pstr},
    {B, kAccessCreateCategories, "Can Create Categories"_pstr},
    {B, kAccessDeleteCategories, "Can Delete Categories"_pstr},
    {B, kAccessCreateNewsBundles, "Can Create News Bundles"_pstr},
    {B, kAccessDeleteNewsBundles, "Can Delete News Bundles"_pstr},
    {H, 0, "Chat"_pstr},
    {B, kAccessInitiatePrivateChat, "Can Initiate Private Chat"_pstr},
    {B, kAccessReadChat, "Can Read Chat"_pstr},
    {B, kAccessSendChat, "Can Send Chat"_pstr},
    {H, 0, "Miscellaneous"_pstr},
    {B, kAccessUseAnyName, "Can Use Any Name"_pstr},
    {B, kAccessDontShowAgreement, "Don't Show Agreement"_pstr},
};

namespace MyAccessSet {

void Set(Uint8* set, Uint32 bit, bool on)
{
    // A set has 64 bits, so bit 64 and above, like a null set, changes nothing.
    if (!set || bit >= kAccessSetSize * 8)
        return;
    // Bits count from the top of each byte. Bit 10 lies in byte 1 under mask 0x80 >> 2 = 0x20:
    // switching it on ORs in 0x20, switching it off ANDs with 0xDF.
    const Uint8 mask = Uint8(0x80 >> (bit % 8));
    set[bit / 8] = on ? Uint8(set[bit / 8] | mask) : Uint8(set[bit / 8] & ~mask);
}

SLayout Layout()
{
    SLayout out{};
    Int32 y = kFirstTop;
    for (Uint32 i = 0; i < kAccessRowCount; i++) {
        // Each heading but the first gets extra space above it. The first heading is at 6; it and
        // its 16 boxes bring y to 346, and the gap puts "User Maintenance" at 362.
        if (kAccessTable[i].kind == kAccessRowHeading && y != kFirstTop)
            y += kHeadingGap;
        out.top[i] = y;
        y += kRowStep;
    }
    // y is already one step past the last row: 6 + 43 * 20 + 5 * 16 = 946, and the margin makes
    // 952.
    out.height = y + kBottomMargin;
    return out;
}

} // namespace MyAccessSet

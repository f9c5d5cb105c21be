#include "client/windows/admin/MyAccessTable.h"

namespace {
constexpr Uint16 H = kAccessRowHeading, B = kAccessRowCheckBox;
constexpr Int32 kFirstTop = 6, kRowStep = 20, kHeadingGap = 16, kBottomMargin = 6;
} // namespace

const SMyAccessRow kAccessTable[kAccessRowCount] = {
    {H, 0, "\x17" "File System Maintenance"},
    {B, kAccessDownloadFiles, "\x12" "Can Download Files"},
    {B, kAccessDownloadFolders, "\x14" "Can Download Folders"},
    {B, kAccessUploadFiles, "\x10" "Can Upload Files"},
    {B, kAccessUploadFolders, "\x12" "Can Upload Folders"},
    {B, kAccessUploadAnywhere, "\x13" "Can Upload Anywhere"},
    {B, kAccessDeleteFiles, "\x10" "Can Delete Files"},
    {B, kAccessRenameFiles, "\x10" "Can Rename Files"},
    {B, kAccessMoveFiles, "\x0E" "Can Move Files"},
    {B, kAccessCommentFiles, "\x11" "Can Comment Files"},
    {B, kAccessCreateFolders, "\x12" "Can Create Folders"},
    {B, kAccessDeleteFolders, "\x12" "Can Delete Folders"},
    {B, kAccessRenameFolders, "\x12" "Can Rename Folders"},
    {B, kAccessMoveFolders, "\x10" "Can Move Folders"},
    {B, kAccessCommentFolders, "\x13" "Can Comment Folders"},
    {B, kAccessViewDropBoxes, "\x13" "Can View Drop Boxes"},
    {B, kAccessMakeAliases, "\x10" "Can Make Aliases"},
    {H, 0, "\x10" "User Maintenance"},
    {B, kAccessCreateAccounts, "\x13" "Can Create Accounts"},
    {B, kAccessDeleteAccounts, "\x13" "Can Delete Accounts"},
    {B, kAccessReadAccounts, "\x11" "Can Read Accounts"},
    {B, kAccessModifyAccounts, "\x13" "Can Modify Accounts"},
    {B, kAccessGetUserInfo, "\x11" "Can Get User Info"},
    {B, kAccessDisconnectUsers, "\x14" "Can Disconnect Users"},
    {B, kAccessCannotBeDisconnected, "\x16" "Cannot be Disconnected"},
    {H, 0, "\x09" "Messaging"},
    {B, kAccessSendMessages, "\x11" "Can Send Messages"},
    {B, kAccessBroadcast, "\x0D" "Can Broadcast"},
    {H, 0, "\x04" "News"},
    {B, kAccessReadArticles, "\x11" "Can Read Articles"},
    {B, kAccessPostArticles, "\x11" "Can Post Articles"},
    {B, kAccessDeleteArticles, "\x13" "Can Delete Articles"},
    {B, kAccessCreateCategories, "\x15" "Can Create Categories"},
    {B, kAccessDeleteCategories, "\x15" "Can Delete Categories"},
    {B, kAccessCreateNewsBundles, "\x17" "Can Create News Bundles"},
    {B, kAccessDeleteNewsBundles, "\x17" "Can Delete News Bundles"},
    {H, 0, "\x04" "Chat"},
    {B, kAccessInitiatePrivateChat, "\x19" "Can Initiate Private Chat"},
    {B, kAccessReadChat, "\x0D" "Can Read Chat"},
    {B, kAccessSendChat, "\x0D" "Can Send Chat"},
    {H, 0, "\x0D" "Miscellaneous"},
    {B, kAccessUseAnyName, "\x10" "Can Use Any Name"},
    {B, kAccessDontShowAgreement, "\x14" "Don't Show Agreement"},
};

namespace MyAccessSet {

void Set(Uint8* set, Uint32 bit, bool on)
{
    if (!set || bit >= kAccessSetSize * 8)
        return;
    const Uint8 mask = Uint8(0x80 >> (bit % 8));
    set[bit / 8] = on ? Uint8(set[bit / 8] | mask) : Uint8(set[bit / 8] & ~mask);
}

SLayout Layout()
{
    SLayout out{};
    Int32 y = kFirstTop;
    for (Uint32 i = 0; i < kAccessRowCount; i++) {
        if (kAccessTable[i].kind == kAccessRowHeading && y != kFirstTop)
            y += kHeadingGap;
        out.top[i] = y;
        y += kRowStep;
    }
    out.height = y + kBottomMargin;
    return out;
}

} // namespace MyAccessSet

#include "client/windows/admin/MyAccessTable.h"

namespace {
constexpr Uint16 H = kAccessRowHeading, B = kAccessRowCheckBox;
constexpr Int32 kFirstTop = 6, kRowStep = 20, kHeadingGap = 16, kBottomMargin = 6;
} // namespace

const SMyAccessRow kAccessTable[kAccessRowCount] = {
    {H, 0, "\x17" "File System Maintenance"},
    {B, 2, "\x12" "Can Download Files"},
    {B, 39, "\x14" "Can Download Folders"},
    {B, 1, "\x10" "Can Upload Files"},
    {B, 38, "\x12" "Can Upload Folders"},
    {B, 25, "\x13" "Can Upload Anywhere"},
    {B, 0, "\x10" "Can Delete Files"},
    {B, 3, "\x10" "Can Rename Files"},
    {B, 4, "\x0E" "Can Move Files"},
    {B, 28, "\x11" "Can Comment Files"},
    {B, 5, "\x12" "Can Create Folders"},
    {B, 6, "\x12" "Can Delete Folders"},
    {B, 7, "\x12" "Can Rename Folders"},
    {B, 8, "\x10" "Can Move Folders"},
    {B, 29, "\x13" "Can Comment Folders"},
    {B, 30, "\x13" "Can View Drop Boxes"},
    {B, 31, "\x10" "Can Make Aliases"},
    {H, 0, "\x10" "User Maintenance"},
    {B, 14, "\x13" "Can Create Accounts"},
    {B, 15, "\x13" "Can Delete Accounts"},
    {B, 16, "\x11" "Can Read Accounts"},
    {B, 17, "\x13" "Can Modify Accounts"},
    {B, 24, "\x11" "Can Get User Info"},
    {B, 22, "\x14" "Can Disconnect Users"},
    {B, 23, "\x16" "Cannot be Disconnected"},
    {H, 0, "\x09" "Messaging"},
    {B, 40, "\x11" "Can Send Messages"},
    {B, 32, "\x0D" "Can Broadcast"},
    {H, 0, "\x04" "News"},
    {B, 20, "\x11" "Can Read Articles"},
    {B, 21, "\x11" "Can Post Articles"},
    {B, 33, "\x13" "Can Delete Articles"},
    {B, 34, "\x15" "Can Create Categories"},
    {B, 35, "\x15" "Can Delete Categories"},
    {B, 36, "\x17" "Can Create News Bundles"},
    {B, 37, "\x17" "Can Delete News Bundles"},
    {H, 0, "\x04" "Chat"},
    {B, 11, "\x19" "Can Initiate Private Chat"},
    {B, 9, "\x0D" "Can Read Chat"},
    {B, 10, "\x0D" "Can Send Chat"},
    {H, 0, "\x0D" "Miscellaneous"},
    {B, 26, "\x10" "Can Use Any Name"},
    {B, 27, "\x14" "Don't Show Agreement"},
};

namespace MyAccessSet {

bool Has(const Uint8* set, Uint32 bit)
{
    if (!set || bit >= kAccessSetSize * 8)
        return false;
    return ((set[bit / 8] >> (7 - bit % 8)) & 1) != 0;
}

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

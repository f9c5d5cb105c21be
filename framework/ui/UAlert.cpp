// The alert's parts below the views: the 'MSGB' reader, the layout's
// arithmetic and the bell.
#include "framework/ui/UAlert.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display.h"

#include <algorithm>

namespace {

// Six 16-bit fields make up these 12 bytes, so the first string's length byte is at offset 12.
constexpr Uint32 kFixedSize = 12;
constexpr Int32 kMargin = 10;
constexpr Int32 kIconSize = 32;
constexpr Int32 kMessageLeftWithIcon = 60;
constexpr Int32 kMessageWidth = 275;
constexpr Int32 kMeasureSlack = 6;
constexpr Int32 kTallest = 150;
constexpr Int32 kShortBox = 80;
constexpr Int32 kPictureSize = 100;
constexpr Int32 kButtonRowLow = 70;
constexpr Int32 kDefaultWidth = 90;
constexpr Int32 kButtonWidth = 84;
constexpr Int32 kButtonGap = 16;

constexpr CPstr kOK = "OK"_pstr;

// The bytes join as unsigned and turn signed last, so FF FF reads as -1.
Int16 BE16(const Uint8* p) { return Int16(Uint16(p[0] << 8 | p[1])); }

bool Present(CPstr title) { return title && title[0] != 0; }

} // namespace

// The record's strings point into bytes, so that buffer must stay alive and unchanged while the
// record is used.
bool UAlert::ReadLayout(const Uint8* bytes, Uint32 size, SAlertRecord& out)
{
    out = SAlertRecord{};
    if (!bytes || size < kFixedSize)
        return false;
    out.iconID = BE16(bytes);
    out.pictureID = BE16(bytes + 2);
    out.sound = BE16(bytes + 4);
    for (int i = 0; i < 3; ++i)
        out.unused[i] = BE16(bytes + 6 + 2 * i);
    CPstr strings[5] = {};
    Uint32 offset = kFixedSize;
    // The offset test comes first because the unsigned size - offset - 1 would wrap otherwise.
    // With size 20 and offset 12 there is room for 7 characters: a length byte of 7 fits and moves
    // offset to 20, where the next string counts as missing.
    for (CPstr& s : strings) {
        // Past the end: this string and all after it are missing.
        if (offset >= size || Uint32(bytes[offset]) > size - offset - 1)
            break;
        s = bytes + offset;
        offset += Uint32(bytes[offset]) + 1;
    }
    out.title = strings[0];
    if (strings[1]) {
        // The message drops its length byte and carries a separate count, while the title and
        // buttons keep theirs.
        out.message = strings[1] + 1;
        out.messageLength = strings[1][0];
    }
    for (int i = 0; i < 3; ++i)
        out.buttons[i] = strings[2 + i];
    return true;
}

Int32 UAlert::MeasureMessage(const void* message, Uint32 length)
{
    // The label that shows it draws in the default font, wrapped to its width.
    SGraphicsContext* screen = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(screen, nullptr);
    return UGraphics::GetTextBoxHeight(screen, {0, 0, kMessageWidth, 0}, message, length, 0, 0);
}

void UAlert::GetLayout(const SAlertRecord& record, Int32 measuredHeight, SAlertLayout& out)
{
    out = SAlertLayout{};
    out.hasIcon = record.iconID != 0;
    if (out.hasIcon)
        out.icon = {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    const Int32 left = out.hasIcon ? kMessageLeftWithIcon : kMargin;
    if (record.message && record.messageLength) {
        const Int32 h = measuredHeight + kMeasureSlack;
        Int32 height = h;
        // With the flag set, a measured 74 gives h = 80 and a box 80 high, and 75 gives h = 81 and
        // a box of 150. Above 150 the box scrolls even without the flag.
        if (h > kTallest || record.scroll) {
            out.shows = kAlertShowsScrolling;
            height = h > kTallest ? kTallest : h <= kShortBox ? kShortBox : kTallest;
        }
        out.area = {left, kMargin, left + kMessageWidth, kMargin + height};
    } else if (record.pictureID) {
        out.shows = kAlertShowsPicture;
        out.area = {left, kMargin, left + kPictureSize, kMargin + kPictureSize};
    } else {
        Fail(kErrorClassGeneral, kErrorNilArgument); // nothing to show
    }

    out.titles[0] = Present(record.buttons[0]) ? record.buttons[0] : kOK;
    out.buttonCount = 1;
    // The third title is looked at only when the second is present; alone it is dropped.
    if (Present(record.buttons[1])) {
        out.titles[1] = record.buttons[1];
        out.buttonCount = 2;
        if (Present(record.buttons[2])) {
            out.titles[2] = record.buttons[2];
            out.buttonCount = 3;
        }
    }
    // Button ids start at 1, so the count is also the last button's id. A lone button leaves
    // Escape with none.
    out.cancel = out.buttonCount > 1 ? out.buttonCount : 0;

    const SRect& a = out.area;
    // An area 50 high ends at 60 and also puts the row at 70, so the row doesn't jump at the
    // threshold.
    const Int32 b = a.Height() < 50 ? kButtonRowLow : a.bottom + kMargin;
    Int32 right = a.right;
    // A lone button is centred under the area: for 10 to 285 it runs from 102 to 192.
    if (!out.hasIcon && out.buttonCount == 1)
        right = a.left + (a.Width() - kDefaultWidth) / 2 + kDefaultWidth;
    // The row is laid out from right to left; the first button is 6 pixels wider and higher than
    // the others.
    out.buttons[0] = {right - kDefaultWidth, b - 3, right, b + 23};
    for (Uint32 i = 1; i < out.buttonCount; ++i) {
        right = out.buttons[i - 1].left - kButtonGap;
        out.buttons[i] = {right - kButtonWidth, b, right, b + 20};
    }
    // Three buttons beside a message without an icon would start left of
    // the window: the row moves right and the window widens to hold it.
    const Int32 spill = kMargin - out.buttons[out.buttonCount - 1].left;
    // For that case the lefts are 195, 95 and -5, so spill is 15 and the content grows from 295 to
    // 310 wide.
    if (spill > 0)
        for (Uint32 i = 0; i < out.buttonCount; ++i) {
            out.buttons[i].left += spill;
            out.buttons[i].right += spill;
        }
    out.content = {0, 0, a.right + kMargin + std::max<Int32>(spill, 0), b + 30};
}

void UAlert::Beep()
{
    if (platform::display::Display* display = UWindow::GetDisplay())
        display->Bell();
}

void UAlert::Idle() {}
